#include "vst3plugin/Text.h"

#include <algorithm>

namespace {

constexpr char16_t kLastAscii = 0x7F;
constexpr char kUnrepresentable = '?';

}  // namespace

void CopyToUtf16(Steinberg::char16* destination, std::size_t capacity, const std::string& text) {
    if (destination == nullptr || capacity == 0) return;
    // One slot is kept for the terminator: capacity 128 holds at most 127 characters.
    const std::size_t length = std::min(text.size(), capacity - 1);
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        destination[i] = byte <= kLastAscii ? static_cast<char16_t>(byte) : static_cast<char16_t>(kUnrepresentable);
    }
    destination[length] = u'\0';
}

void CopyToChars(Steinberg::char8* destination, std::size_t capacity, const std::string& text) {
    if (destination == nullptr || capacity == 0) return;
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), length, destination);
    destination[length] = '\0';
}

std::string FromUtf16(const Steinberg::char16* text, std::size_t capacity) {
    std::string result;
    if (text == nullptr) return result;
    // Stops at the terminator or after capacity units, whichever comes first, so reading never
    // goes past capacity units.
    for (std::size_t i = 0; i < capacity && text[i] != u'\0'; ++i)
        result += text[i] <= kLastAscii ? static_cast<char>(text[i]) : kUnrepresentable;
    return result;
}

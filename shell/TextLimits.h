// How many bytes, terminator included, we ever write into a host's text
// buffer. Hosts have had their stacks overwritten by plug-ins that assumed
// large buffers; these caps fit every common host.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

constexpr std::size_t kParamNameCapacity = 16;
constexpr std::size_t kParamLabelCapacity = 8;
constexpr std::size_t kParamDisplayCapacity = 24;
constexpr std::size_t kProgramNameCapacity = 24;
constexpr std::size_t kEffectNameCapacity = 32;
constexpr std::size_t kVendorStringCapacity = 64;
constexpr std::size_t kProductStringCapacity = 64;

// Copies as much of the text as fits, always terminated.
inline void CopyText(char* destination, const std::string& text, std::size_t capacity) {
    if (!destination || capacity == 0) return;
    const std::size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

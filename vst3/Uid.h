// Interface and class ids: written as four 32-bit words, stored as 16 bytes in
// the order the platform's hosts expect. Windows hosts read a GUID (the first
// word and the two halves of the second least significant byte first), the
// others big-endian words. Declaring our own class ids as words keeps one
// identity on both platforms.
#pragma once

#include <cstring>

#include "vst3/Types.h"

namespace Steinberg {

struct Uid {
    char bytes[16];

    // True when the 16 raw bytes at `other` are this id; never a string compare.
    bool matches(const char* other) const { return other != nullptr && std::memcmp(bytes, other, sizeof bytes) == 0; }
    void copyTo(char* out) const { std::memcpy(out, bytes, sizeof bytes); }
};

namespace uid_detail {

constexpr int kBitsPerByte = 8;
constexpr uint32 kByteMask = 0xFF;

// Writes the low `count` bytes of `value` at `out`, most significant first
// unless `lsbFirst`.
constexpr void store(Uid& id, int out, uint32 value, int count, bool lsbFirst) {
    for (int i = 0; i < count; ++i) {
        const int shift = (lsbFirst ? i : count - 1 - i) * kBitsPerByte;
        id.bytes[out + i] = static_cast<char>((value >> shift) & kByteMask);
    }
}

}  // namespace uid_detail

#if defined(_WIN32)
constexpr bool kUidGuidOrder = true;
#else
constexpr bool kUidGuidOrder = false;
#endif

constexpr Uid makeUid(uint32 w1, uint32 w2, uint32 w3, uint32 w4) {
    using namespace uid_detail;
    constexpr int kWordBytes = 4;
    constexpr int kHalfBytes = 2;
    constexpr int kHalfBits = kHalfBytes * kBitsPerByte;
    constexpr uint32 kHalfMask = 0xFFFF;
    Uid id{};
    store(id, 0, w1, kWordBytes, kUidGuidOrder);
    store(id, kWordBytes, w2 >> kHalfBits, kHalfBytes, kUidGuidOrder);
    store(id, kWordBytes + kHalfBytes, w2 & kHalfMask, kHalfBytes, kUidGuidOrder);
    // The last eight bytes are big-endian on every platform.
    store(id, 2 * kWordBytes, w3, kWordBytes, false);
    store(id, 3 * kWordBytes, w4, kWordBytes, false);
    return id;
}

namespace uid_detail {

constexpr bool startsWith(const Uid& id, unsigned char b0, unsigned char b1, unsigned char b4, unsigned char b6,
                          unsigned char b8) {
    constexpr int kSecondHalfOfW2 = 6;
    constexpr int kThirdWord = 8;
    return static_cast<unsigned char>(id.bytes[0]) == b0 && static_cast<unsigned char>(id.bytes[1]) == b1 &&
           static_cast<unsigned char>(id.bytes[4]) == b4 &&
           static_cast<unsigned char>(id.bytes[kSecondHalfOfW2]) == b6 &&
           static_cast<unsigned char>(id.bytes[kThirdWord]) == b8;
}

// IComponent's id, E831FF31 F2D54301 928EBBEE 25697802, as the platform's
// hosts store it.
constexpr Uid kWorkedExample = makeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
static_assert(kUidGuidOrder ? startsWith(kWorkedExample, 0x31, 0xFF, 0xD5, 0x01, 0x92)
                            : startsWith(kWorkedExample, 0xE8, 0x31, 0xF2, 0x43, 0x92),
              "id byte order");

}  // namespace uid_detail

}  // namespace Steinberg

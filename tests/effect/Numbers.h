// What the effect's bit-for-bit tests share: the non-finite numbers they
// feed in, and a double's bits, so that NaNs and signed zeros compare exactly.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline std::uint64_t Bits(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

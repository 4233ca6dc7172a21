// The input level in dB (6 per doubling) for the envelope follower, without
// the library's logarithm. The follower clamps its envelope to
// [kEnvelopeFloorDb, 0], so only levels from 2^-24 to 1 need their true dB;
// below, any level under the floor acts alike (silence's -400 is used), and
// above, any level over 0 dB does (0 is used). Inside, the exponent comes
// from the bits and the mantissa's logarithm from a short series: within
// 1e-14 dB of the library's.
#pragma once

#include <cstdint>
#include <cstring>

#include "effect/GateTiming.h"
#include "effect/Tuning.h"

namespace level_db {

constexpr double kDbPerDoubling = 6;
constexpr double kSilenceDb = -400;
using ::kFullScaleDb;
// 2^-24: the level at the envelope's floor, -144 dB.
constexpr double kFloorLevel = 5.9604644775390625e-08;
static_assert(kEnvelopeFloorDb == -24 * kDbPerDoubling, "the floor level is 2^-24");

constexpr double kInverseLn2 = 1.4426950408889634;
constexpr int kMantissaBits = 52;
// The bits of sqrt(1/2): the mantissa is brought into [sqrt(1/2), sqrt(2)),
// where the series' variable stays below 0.172 in size.
constexpr std::int64_t kHalfSqrtBits = 0x3fe6a09e667f3bcd;

// ln(m) = 2 atanh(s), s = (m - 1) / (m + 1): the odd series to s^17; the
// first omitted term is below 3e-16.
inline double LnNearOne(double m) {
    const double s = (m - 1) / (m + 1);
    const double s2 = s * s;
    const double s4 = s2 * s2;
    constexpr double c1 = 2, c3 = 2.0 / 3, c5 = 2.0 / 5, c7 = 2.0 / 7, c9 = 2.0 / 9, c11 = 2.0 / 11, c13 = 2.0 / 13,
                     c15 = 2.0 / 15, c17 = 2.0 / 17;
    // Estrin's scheme: pairs side by side.
    const double a = c1 + c3 * s2, b = c5 + c7 * s2, c = c9 + c11 * s2, d = c13 + c15 * s2;
    const double ab = a + b * s4, cd = c + d * s4;
    const double s8 = s4 * s4;
    return s * (ab + s8 * (cd + s8 * c17));
}

}  // namespace level_db

inline double LevelDb(double level) {
    using namespace level_db;
    // NaN fails the first test and reads as silence, as the library's does.
    if (!(level > kFloorLevel)) return kSilenceDb;
    if (!(level < 1)) return kFullScaleDb;
    std::int64_t bits;
    std::memcpy(&bits, &level, sizeof bits);
    // The power of two that brings the level into [sqrt(1/2), sqrt(2)).
    const std::int64_t exponent = (bits - kHalfSqrtBits) >> kMantissaBits;
    const std::uint64_t mantissaBits =
        static_cast<std::uint64_t>(bits) - (static_cast<std::uint64_t>(exponent) << kMantissaBits);
    double m;
    std::memcpy(&m, &mantissaBits, sizeof m);
    return kDbPerDoubling * (static_cast<double>(exponent) + LnNearOne(m) * kInverseLn2);
}

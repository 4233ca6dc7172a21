// The input level in dB (6 per doubling) for the envelope follower, without
// the library's logarithm. The follower clamps its envelope to
// [kEnvelopeFloorDb, 0], so only levels from 2^-24 to 1 need their true dB;
// below, any level under the floor acts alike (silence's -400 is used), and
// above, any level over 0 dB does (0 is used). Inside, the exponent comes
// from the bits and the mantissa's logarithm from a short series: within
// 1e-14 dB of the library's.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// first omitted term is below 3e-16. The same steps serve one number or two
// in SSE2 lanes (with the same roundings).
constexpr double c1 = 2, c3 = 2.0 / 3, c5 = 2.0 / 5, c7 = 2.0 / 7, c9 = 2.0 / 9, c11 = 2.0 / 11, c13 = 2.0 / 13,
                 c15 = 2.0 / 15, c17 = 2.0 / 17;

inline double LnNearOne(double m) {
    const double s = (m - 1) / (m + 1);
    const double s2 = s * s;
    const double s4 = s2 * s2;
    // Estrin's scheme: pairs side by side.
    const double a = c1 + c3 * s2, b = c5 + c7 * s2, c = c9 + c11 * s2, d = c13 + c15 * s2;
    const double ab = a + b * s4, cd = c + d * s4;
    const double s8 = s4 * s4;
    return s * (ab + s8 * (cd + s8 * c17));
}

#if defined(__SSE2__)
inline __m128d LnNearOne(__m128d m) {
    const __m128d one = _mm_set1_pd(1);
    const __m128d s = _mm_div_pd(_mm_sub_pd(m, one), _mm_add_pd(m, one));
    const __m128d s2 = _mm_mul_pd(s, s);
    const __m128d s4 = _mm_mul_pd(s2, s2);
    const auto pair = [&](double low, double high) {
        return _mm_add_pd(_mm_set1_pd(low), _mm_mul_pd(_mm_set1_pd(high), s2));
    };
    const __m128d a = pair(c1, c3), b = pair(c5, c7), c = pair(c9, c11), d = pair(c13, c15);
    const __m128d ab = _mm_add_pd(a, _mm_mul_pd(b, s4)), cd = _mm_add_pd(c, _mm_mul_pd(d, s4));
    const __m128d s8 = _mm_mul_pd(s4, s4);
    return _mm_mul_pd(s, _mm_add_pd(ab, _mm_mul_pd(s8, _mm_add_pd(cd, _mm_mul_pd(s8, _mm_set1_pd(c17))))));
}
#endif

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

// The levels of `frames` samples in dB, as LevelDb gives them, two at a time.
inline void LevelsDb(const double* samples, double* db, std::int32_t frames) {
    using namespace level_db;
    std::int32_t i = 0;
#if defined(__SSE2__)
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d floorLevel = _mm_set1_pd(kFloorLevel), one = _mm_set1_pd(1);
    // A level outside (floor, 1) is worked as 1/2, then replaced.
    const __m128d stand = _mm_set1_pd(0.5);
    // A bias that keeps the exponent's difference positive, so a logical
    // shift does the arithmetic one's work.
    constexpr std::int64_t kBias = std::int64_t{1024} << kMantissaBits;
    const __m128i offset = _mm_set1_epi64x(kBias - kHalfSqrtBits), bias = _mm_set1_epi64x(kBias);
    const __m128d exponentBias = _mm_set1_pd(1024);
    for (; i + 2 <= frames; i += 2) {
        const __m128d level = _mm_and_pd(_mm_loadu_pd(samples + i), magnitude);
        const __m128d above = _mm_cmpgt_pd(level, floorLevel), below = _mm_cmplt_pd(level, one);
        const __m128d inside = _mm_and_pd(above, below);
        const __m128d x = _mm_or_pd(_mm_and_pd(inside, level), _mm_andnot_pd(inside, stand));
        const __m128i bits = _mm_castpd_si128(x);
        const __m128i biased = _mm_srli_epi64(_mm_add_epi64(bits, offset), kMantissaBits);
        const __m128i mantissaBits = _mm_add_epi64(_mm_sub_epi64(bits, _mm_slli_epi64(biased, kMantissaBits)), bias);
        const __m128d exponent =
            _mm_sub_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(biased, _MM_SHUFFLE(3, 1, 2, 0))), exponentBias);
        const __m128d ln = LnNearOne(_mm_castsi128_pd(mantissaBits));
        const __m128d dB =
            _mm_mul_pd(_mm_set1_pd(kDbPerDoubling), _mm_add_pd(exponent, _mm_mul_pd(ln, _mm_set1_pd(kInverseLn2))));
        // Silence (and NaN) below the floor, full scale from 1 up.
        const __m128d clamped = _mm_or_pd(_mm_and_pd(below, dB), _mm_andnot_pd(below, _mm_set1_pd(kFullScaleDb)));
        _mm_storeu_pd(db + i, _mm_or_pd(_mm_and_pd(above, clamped), _mm_andnot_pd(above, _mm_set1_pd(kSilenceDb))));
    }
#endif
    for (; i < frames; ++i) db[i] = LevelDb(std::fabs(samples[i]));
}

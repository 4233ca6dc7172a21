// The input level in dB (6 per doubling) for the envelope follower, without
// the library's logarithm and without a division. The follower clamps its
// envelope to [kEnvelopeFloorDb, 0], so only levels from 2^-24 to 1 need
// their true dB; below, any level under the floor acts alike (silence's -400
// is used), and above, any level over 0 dB does (0 is used). Inside, the
// exponent comes from the bits; the mantissa's top bits pick a step of a
// table made at compile time (its reciprocal and its dB), and the short rest
// above the step takes a cubic: within 1e-13 dB of the library's.
#pragma once

#include <array>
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

constexpr int kMantissaBits = 52;
constexpr std::int64_t kExponentBias = 1023;
constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << kMantissaBits) - 1;
// The bits of 1.0: a mantissa under them reads as a number in [1, 2).
constexpr std::uint64_t kOneBits = 0x3ff0000000000000;

// The mantissa's top 8 bits pick one of 256 steps of 1/256 in [1, 2).
constexpr int kStepBits = 8;
constexpr int kSteps = 1 << kStepBits;
constexpr int kStepShift = kMantissaBits - kStepBits;
// The mantissa's bits below its step: their value is the rest above it.
constexpr std::uint64_t kRestMask = (std::uint64_t{1} << kStepShift) - 1;

// ln(c) = 2 atanh((c - 1) / (c + 1)) for c in [1, 2), in long double where
// the compiler has it; the series' variable stays below 1/3, so 40 terms
// leave nothing a double can hold.
constexpr int kTableSeriesTerms = 40;
constexpr long double kLn2 = 0.693147180559945309417232121458176568L;

constexpr long double TableLn(long double c) {
    const long double s = (c - 1) / (c + 1), s2 = s * s;
    long double sum = 0, power = s;
    for (int k = 0; k < kTableSeriesTerms; ++k) {
        sum += power / (2 * k + 1);
        power *= s2;
    }
    return 2 * sum;
}

// Each step's start c: 1/c, so the rest above it becomes a product, and
// 6 log2(c). Two arrays, so that two lanes' look-ups fill one register each.
struct Steps {
    std::array<double, kSteps> inverse;
    std::array<double, kSteps> db;
};

constexpr Steps MakeSteps() {
    Steps steps{};
    for (int j = 0; j < kSteps; ++j) {
        const long double c = 1 + static_cast<long double>(j) / kSteps;
        steps.inverse[j] = static_cast<double>(1 / c);
        steps.db[j] = static_cast<double>(kDbPerDoubling * TableLn(c) / kLn2);
    }
    return steps;
}

inline constexpr Steps kStepTable = MakeSteps();

// 6 log2(1 + t) = t (k0 + k1 t + k2 t^2 + k3 t^3) for the rest t in
// [0, 1/256]: the cubic through ln(1 + t)/t at its four Chebyshev nodes,
// scaled by 6/ln 2; it is off by at most 1.3e-14 dB, and exactly 0 at 0.
constexpr double k0 = 8.656170245330651, k1 = -4.328085097034068, k2 = 2.885357253744761, k3 = -2.150577594563234;

}  // namespace level_db

// The dB of a level from its bits, for any level from the floor up
// (infinity included): from 1 up it reads 0.
inline double LevelDb(double level) {
    using namespace level_db;
    // NaN fails the test and reads as silence, as the library's does.
    if (!(level > kFloorLevel)) return kSilenceDb;
    std::uint64_t bits;
    std::memcpy(&bits, &level, sizeof bits);
    const double exponent = static_cast<double>(static_cast<std::int64_t>(bits >> kMantissaBits) - kExponentBias);
    // The rest's bits under 1.0's read as 1 + rest, exactly.
    const std::uint64_t restBits = (bits & kRestMask) | kOneBits;
    double rest;
    std::memcpy(&rest, &restBits, sizeof rest);
    const std::uint64_t j = (bits >> kStepShift) & (kSteps - 1);
    const double t = (rest - 1) * kStepTable.inverse[j];
    const double stepDb = kStepTable.db[j];
    const double dB = kDbPerDoubling * exponent + (stepDb + t * (k0 + t * (k1 + t * (k2 + t * k3))));
    // Written as the lanes' minimum is, for the same bits.
    return dB < kFullScaleDb ? dB : kFullScaleDb;
}

#if defined(__SSE2__)
// Two levels' dB, as LevelDb gives them, for levels above the floor (below
// it the number means nothing).
inline __m128d LevelsDbAboveFloor(__m128d level) {
    using namespace level_db;
    // 2^52 under the exponent field's bits reads as 2^52 plus the field.
    constexpr std::uint64_t kTwoTo52Bits = 0x4330000000000000;
    constexpr double kTwoTo52 = 4503599627370496.0;
    // The step's byte offset in each table: its index times sizeof(double).
    constexpr int kDoubleSizeBits = 3;
    static_assert(sizeof(double) == 1 << kDoubleSizeBits, "a double is 8 bytes");
    const auto lookUp = [](const std::array<double, kSteps>& table, std::uint32_t low, std::uint32_t high) {
        const char* const bytes = reinterpret_cast<const char*>(table.data());
        return _mm_loadh_pd(_mm_load_sd(reinterpret_cast<const double*>(bytes + low)),
                            reinterpret_cast<const double*>(bytes + high));
    };
    const __m128i bits = _mm_castpd_si128(level);
    const __m128d exponent =
        _mm_sub_pd(_mm_castsi128_pd(_mm_or_si128(_mm_srli_epi64(bits, kMantissaBits), _mm_set1_epi64x(kTwoTo52Bits))),
                   _mm_set1_pd(kTwoTo52 + kExponentBias));
    const __m128d rest =
        _mm_castsi128_pd(_mm_or_si128(_mm_and_si128(bits, _mm_set1_epi64x(kRestMask)), _mm_set1_epi64x(kOneBits)));
    const __m128i offsets = _mm_and_si128(_mm_srli_epi64(bits, kStepShift - kDoubleSizeBits),
                                          _mm_set1_epi64x((kSteps - 1) << kDoubleSizeBits));
    const auto low = static_cast<std::uint32_t>(_mm_cvtsi128_si32(offsets));
    const auto high = static_cast<std::uint32_t>(_mm_extract_epi16(offsets, 4));
    const __m128d t = _mm_mul_pd(_mm_sub_pd(rest, _mm_set1_pd(1)), lookUp(kStepTable.inverse, low, high));
    const __m128d stepDb = lookUp(kStepTable.db, low, high);
    const auto horner = [&](double k, __m128d inner) { return _mm_add_pd(_mm_set1_pd(k), _mm_mul_pd(t, inner)); };
    const __m128d series = _mm_mul_pd(t, horner(k0, horner(k1, horner(k2, _mm_set1_pd(k3)))));
    const __m128d dB = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(kDbPerDoubling), exponent), _mm_add_pd(stepDb, series));
    return _mm_min_pd(dB, _mm_set1_pd(kFullScaleDb));
}

// Two samples' levels in dB, as LevelDb gives their magnitudes'.
inline __m128d LevelsDb(__m128d samples) {
    using namespace level_db;
    const __m128d level = _mm_and_pd(samples, _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff)));
    // Silence (and NaN) below the floor: the bits that differ from silence's
    // are kept above it only.
    const __m128d silence = _mm_set1_pd(kSilenceDb);
    const __m128d above = _mm_cmpgt_pd(level, _mm_set1_pd(kFloorLevel));
    return _mm_xor_pd(_mm_and_pd(above, _mm_xor_pd(LevelsDbAboveFloor(level), silence)), silence);
}
#endif

// The levels of `frames` samples in dB, as LevelDb gives them, two at a time.
inline void LevelsDb(const double* samples, double* db, std::int32_t frames) {
    std::int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 2 <= frames; i += 2) _mm_storeu_pd(db + i, LevelsDb(_mm_loadu_pd(samples + i)));
#endif
    for (; i < frames; ++i) db[i] = LevelDb(std::fabs(samples[i]));
}

// A run of one delay line's frames where the ring needs no bookkeeping: the
// run's writes are consecutive cells, and every read lies among the cells
// written before it. Each frame stores its sum (a non-finite one as 0), then
// reads the Catmull-Rom curve `delay` + 1 frames behind its newest write and
// clips it to full scale (a NaN as 0). Two frames at a time in SSE2 lanes,
// with the scalar path's operations in the same order, so both give the
// same bits.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effect/CatmullRom.h"
#include "runtime/Conventions.h"
#include "runtime/SharedNumber.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace direct_delay {

constexpr double kFullScale = 1;
// The read's first cell lies this far behind the write position, plus the delay.
constexpr double kReadBehind = 3;

// A clipped output sample; a NaN survives min/max, and the guarded store
// turns it into silence.
inline double Clipped(double x) {
    double out;
    Store(out, std::min(std::max(x, -kFullScale), kFullScale));
    return out;
}

// Frame i of the run: cells[i] is written; the curve's four cells start at
// cells + (whole - first), where `first` is the ring position of cells[0].
// Returns the run's last `whole`.
inline double ScalarFrame(double* cells, double first, std::int32_t i, double sum, double delay, double& out) {
    double stored;
    Store(stored, sum);
    StoreCell(cells[i], stored);
    const double p = (first + (i + 1)) - delay - kReadBehind;
    const double whole = static_cast<double>(static_cast<std::int64_t>(p));
    const double* const four = cells + static_cast<std::int64_t>(whole - first);
    out = Clipped(CatmullRom(four[0], four[1], four[2], four[3], p - whole));
    return whole;
}

// Whether every one of `frames` delays lies in [least, most] (NaN does not).
inline bool AllWithin(const double* delay, std::int32_t frames, double least, double most) {
    std::int32_t i = 0;
    bool within = true;
#if defined(__SSE2__)
    const __m128d low = _mm_set1_pd(least), high = _mm_set1_pd(most);
    __m128d lanes = _mm_castsi128_pd(_mm_set1_epi32(-1));
    for (; i + 2 <= frames; i += 2) {
        const __m128d d = _mm_loadu_pd(delay + i);
        lanes = _mm_and_pd(lanes, _mm_and_pd(_mm_cmpge_pd(d, low), _mm_cmple_pd(d, high)));
    }
    within = _mm_movemask_pd(lanes) == 0x3;
#endif
    for (; i < frames; ++i) within &= (delay[i] >= least) & (delay[i] <= most);
    return within;
}

inline double Run(double* cells, double first, const double* sum, const double* delay, double* out,
                  std::int32_t frames) {
    double whole = 0;
    std::int32_t i = 0;
#if defined(__SSE2__)
    const __m128d firstLanes = _mm_set1_pd(first);
    const __m128d behind = _mm_set1_pd(kReadBehind);
    const __m128d half = _mm_set1_pd(0.5), twoAndHalf = _mm_set1_pd(2.5), oneAndHalf = _mm_set1_pd(1.5);
    const __m128d top = _mm_set1_pd(kFullScale), bottom = _mm_set1_pd(-kFullScale);
    const __m128d largest = _mm_set1_pd(1.7976931348623157e308);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128i firstWhole = _mm_set1_epi32(static_cast<std::int32_t>(first));
    // The frames' counts from 1, as exact doubles.
    __m128d counts = _mm_set_pd(2, 1);
    const __m128d two = _mm_set1_pd(2);
    for (; i + 2 <= frames; i += 2) {
        // The sums, a non-finite one as 0. Only the audio thread touches a
        // delay ring's cells, so plain stores serve.
        const __m128d sums = _mm_loadu_pd(sum + i);
        const __m128d finite = _mm_cmple_pd(_mm_and_pd(sums, magnitude), largest);
        _mm_storeu_pd(cells + i, _mm_and_pd(sums, finite));

        const __m128d ahead = _mm_add_pd(firstLanes, counts);
        counts = _mm_add_pd(counts, two);
        const __m128d p = _mm_sub_pd(_mm_sub_pd(ahead, _mm_loadu_pd(delay + i)), behind);
        const __m128i truncated = _mm_cvttpd_epi32(p);
        const __m128d wholes = _mm_cvtepi32_pd(truncated);
        const __m128d t = _mm_sub_pd(p, wholes);
        const __m128i offsets = _mm_sub_epi32(truncated, firstWhole);
        const double* const a = cells + _mm_cvtsi128_si32(offsets);
        const double* const b = cells + _mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 1));
        const __m128d a01 = _mm_loadu_pd(a), a23 = _mm_loadu_pd(a + 2);
        const __m128d b01 = _mm_loadu_pd(b), b23 = _mm_loadu_pd(b + 2);
        const __m128d y0 = _mm_unpacklo_pd(a01, b01), y1 = _mm_unpackhi_pd(a01, b01);
        const __m128d y2 = _mm_unpacklo_pd(a23, b23), y3 = _mm_unpackhi_pd(a23, b23);

        // CatmullRom's terms, in its order.
        const __m128d c1 = _mm_mul_pd(half, _mm_sub_pd(y2, y0));
        const __m128d c2 = _mm_sub_pd(_mm_add_pd(_mm_sub_pd(y0, _mm_mul_pd(twoAndHalf, y1)), _mm_mul_pd(two, y2)),
                                      _mm_mul_pd(half, y3));
        const __m128d c3 = _mm_add_pd(_mm_mul_pd(half, _mm_sub_pd(y3, y0)), _mm_mul_pd(oneAndHalf, _mm_sub_pd(y1, y2)));
        const __m128d curve =
            _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(c3, t), c2), t), c1), t), y1);
        // max/min keep a NaN as their second operand; the ordered test then zeroes it.
        const __m128d clipped = _mm_min_pd(top, _mm_max_pd(bottom, curve));
        _mm_storeu_pd(out + i, _mm_and_pd(clipped, _mm_cmpord_pd(clipped, clipped)));
        whole = _mm_cvtsd_f64(_mm_unpackhi_pd(wholes, wholes));
    }
#endif
    for (; i < frames; ++i) whole = ScalarFrame(cells, first, i, sum[i], delay[i], out[i]);
    return whole;
}

}  // namespace direct_delay

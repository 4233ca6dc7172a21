// A run of delay-line frames where the rings need no bookkeeping: each
// line's writes are consecutive cells, and every read lies among the cells
// written before it. Each frame stores its sum (a non-finite one as 0), then
// reads the Catmull-Rom curve `delay` + 1 frames behind its newest write and
// clips it to full scale (a NaN as 0). Lines that share their delays (the
// linked channels) share the read's position and t, worked out once a frame.
// Two frames at a time in SSE2 lanes, with the scalar path's operations in
// the same order, so both give the same bits.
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
constexpr std::int32_t kReadBehind = 3;

// One delay line's run: cells[i] is frame i's write; its sums and outputs.
struct Line {
    double* cells;
    const double* sum;
    double* out;
};

// A clipped output sample; a NaN survives min/max, and the guarded store
// turns it into silence.
inline double Clipped(double x) {
    double out;
    Store(out, std::min(std::max(x, -kFullScale), kFullScale));
    return out;
}

// Frame i of the run, for each line: stores the sum, then reads the curve
// whose four cells start at cells + (the returned offset).
template <int kLines>
std::int64_t ScalarFrame(const Line (&lines)[kLines], std::int32_t i, double delay) {
    const ReadPoint point = ReadPointOf(delay);
    const std::int64_t offset = (i + 1 - kReadBehind) - static_cast<std::int64_t>(point.up);
    const CatmullRomWeights weights = WeightsAt(point.t);
    for (const Line& line : lines) {
        double stored;
        Store(stored, line.sum[i]);
        StoreCell(line.cells[i], stored);
        const double* const four = line.cells + offset;
        line.out[i] = Clipped(CatmullRom(weights, four[0], four[1], four[2], four[3]));
    }
    return offset;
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

// The run for each line, all reading at `delay`, which lies from 1 to below
// 2^31 (AllWithin). Returns the last frame's read offset from its cells.
template <int kLines>
std::int64_t Run(const Line (&runLines)[kLines], const double* delay, std::int32_t frames) {
    // A local copy: the cells' stores then cannot touch the lines' pointers,
    // which stay in registers.
    Line lines[kLines];
    std::copy(runLines, runLines + kLines, lines);
    std::int64_t offset = 0;
    std::int32_t i = 0;
#if defined(__SSE2__)
    const __m128d half = _mm_set1_pd(0.5), oneAndHalf = _mm_set1_pd(1.5), twoAndHalf = _mm_set1_pd(2.5);
    const __m128d one = _mm_set1_pd(1), two = _mm_set1_pd(2);
    const __m128d top = _mm_set1_pd(kFullScale), bottom = _mm_set1_pd(-kFullScale);
    const __m128d largest = _mm_set1_pd(1.7976931348623157e308);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    // Each frame's offset before its delay: i + 1 - kReadBehind, two lanes.
    __m128i base = _mm_set_epi32(0, 0, 2 - kReadBehind, 1 - kReadBehind);
    const __m128i step = _mm_set_epi32(0, 0, 2, 2);
    for (; i + 2 <= frames; i += 2) {
        // ReadPointOf in lanes: truncate, then round up where that fell short.
        const __m128d d = _mm_loadu_pd(delay + i);
        const __m128i truncated = _mm_cvttpd_epi32(d);
        const __m128d whole = _mm_cvtepi32_pd(truncated);
        const __m128d short_ = _mm_cmplt_pd(whole, d);
        const __m128d up = _mm_add_pd(whole, _mm_and_pd(short_, one));
        const __m128d t = _mm_sub_pd(up, d);
        // The rounding's 1 as an integer lane: the mask is -1 where it was added.
        const __m128i upWhole = _mm_sub_epi32(truncated, _mm_shuffle_epi32(_mm_castpd_si128(short_), 0x08));
        const __m128i offsets = _mm_sub_epi32(base, upWhole);
        base = _mm_add_epi32(base, step);
        const std::int32_t offsetA = _mm_cvtsi128_si32(offsets);
        const std::int32_t offsetB = _mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 1));
        // WeightsAt in lanes, once for every line.
        const __m128d halfT = _mm_mul_pd(half, t), oneAndHalfT = _mm_mul_pd(oneAndHalf, t), square = _mm_mul_pd(t, t);
        const __m128d w0 = _mm_mul_pd(t, _mm_sub_pd(_mm_mul_pd(t, _mm_sub_pd(one, halfT)), half));
        const __m128d w1 = _mm_add_pd(_mm_mul_pd(square, _mm_sub_pd(oneAndHalfT, twoAndHalf)), one);
        const __m128d w2 = _mm_mul_pd(t, _mm_add_pd(_mm_mul_pd(t, _mm_sub_pd(two, oneAndHalfT)), half));
        const __m128d w3 = _mm_mul_pd(square, _mm_sub_pd(halfT, half));
#pragma GCC unroll 2
        for (const Line& line : lines) {
            // The sums, a non-finite one as 0. Only the audio thread touches
            // a delay ring's cells, so plain stores serve.
            const __m128d sums = _mm_loadu_pd(line.sum + i);
            const __m128d finite = _mm_cmple_pd(_mm_and_pd(sums, magnitude), largest);
            _mm_storeu_pd(line.cells + i, _mm_and_pd(sums, finite));

            const double* const a = line.cells + offsetA;
            const double* const b = line.cells + offsetB;
            const __m128d a01 = _mm_loadu_pd(a), a23 = _mm_loadu_pd(a + 2);
            const __m128d b01 = _mm_loadu_pd(b), b23 = _mm_loadu_pd(b + 2);
            const __m128d y0 = _mm_unpacklo_pd(a01, b01), y1 = _mm_unpackhi_pd(a01, b01);
            const __m128d y2 = _mm_unpacklo_pd(a23, b23), y3 = _mm_unpackhi_pd(a23, b23);

            // CatmullRom's sum, in its order.
            const __m128d curve = _mm_add_pd(
                _mm_add_pd(_mm_add_pd(_mm_mul_pd(w0, y0), _mm_mul_pd(w1, y1)), _mm_mul_pd(w2, y2)), _mm_mul_pd(w3, y3));
            // max/min keep a NaN as their second operand; the ordered test then zeroes it.
            const __m128d clipped = _mm_min_pd(top, _mm_max_pd(bottom, curve));
            _mm_storeu_pd(line.out + i, _mm_and_pd(clipped, _mm_cmpord_pd(clipped, clipped)));
        }
        offset = offsetB;
    }
#endif
    for (; i < frames; ++i) offset = ScalarFrame(lines, i, delay[i]);
    return offset;
}

}  // namespace direct_delay

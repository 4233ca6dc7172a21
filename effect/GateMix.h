// The gate's work on a run of frames that needs no state: whether every
// input sample is audible, and the gated noise mixed into the input. Two
// frames at a time in SSE2 lanes, with the same roundings as one at a time.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gate_mix {

// One frame's sums: the noise scaled by the gain, then by the gate.
inline double Left(double in, double noise, double gain, double gate) { return in + noise * gain * gate; }
inline double Right(double in, double noise, double gain, double gate) { return noise * gain * gate + in; }

}  // namespace gate_mix

// Whether every sample's magnitude is above `least` (NaN is not).
inline bool AllAbove(const double* samples, std::int32_t frames, double least) {
    std::int32_t i = 0;
    bool all = true;
#if defined(__SSE2__)
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d bound = _mm_set1_pd(least);
    const auto above = [&](std::int32_t at) {
        return _mm_cmpgt_pd(_mm_and_pd(_mm_loadu_pd(samples + at), magnitude), bound);
    };
    // Two pairs a step, so the loop's count and test are shared.
    __m128d both = _mm_castsi128_pd(_mm_set1_epi64x(-1));
    for (; i + 4 <= frames; i += 4) both = _mm_and_pd(both, _mm_and_pd(above(i), above(i + 2)));
    for (; i + 2 <= frames; i += 2) both = _mm_and_pd(both, above(i));
    constexpr int kBothLanes = 3;
    all = _mm_movemask_pd(both) == kBothLanes;
#endif
    for (; i < frames; ++i) all = all && std::fabs(samples[i]) > least;
    return all;
}

// The noise arrays become the sums: each frame's noise scaled by its gate.
inline void MixGated(const double* inL, const double* inR, const double* gates, double gain, double* sumL, double* sumR,
                     std::int32_t frames) {
    std::int32_t i = 0;
#if defined(__SSE2__)
    const __m128d g = _mm_set1_pd(gain);
    for (; i + 2 <= frames; i += 2) {
        const __m128d gate = _mm_loadu_pd(gates + i);
        const __m128d noiseL = _mm_mul_pd(_mm_mul_pd(_mm_loadu_pd(sumL + i), g), gate);
        const __m128d noiseR = _mm_mul_pd(_mm_mul_pd(_mm_loadu_pd(sumR + i), g), gate);
        _mm_storeu_pd(sumL + i, _mm_add_pd(_mm_loadu_pd(inL + i), noiseL));
        _mm_storeu_pd(sumR + i, _mm_add_pd(noiseR, _mm_loadu_pd(inR + i)));
    }
#endif
    for (; i < frames; ++i) {
        sumL[i] = gate_mix::Left(inL[i], sumL[i], gain, gates[i]);
        sumR[i] = gate_mix::Right(inR[i], sumR[i], gain, gates[i]);
    }
}

// The same with every gate open: scaling by its 1 changes no bit.
inline void MixOpen(const double* inL, const double* inR, double gain, double* sumL, double* sumR,
                    std::int32_t frames) {
    std::int32_t i = 0;
#if defined(__SSE2__)
    const __m128d g = _mm_set1_pd(gain);
    for (; i + 2 <= frames; i += 2) {
        _mm_storeu_pd(sumL + i, _mm_add_pd(_mm_loadu_pd(inL + i), _mm_mul_pd(_mm_loadu_pd(sumL + i), g)));
        _mm_storeu_pd(sumR + i, _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(sumR + i), g), _mm_loadu_pd(inR + i)));
    }
#endif
    for (; i < frames; ++i) {
        sumL[i] = gate_mix::Left(inL[i], sumL[i], gain, 1);
        sumR[i] = gate_mix::Right(inR[i], sumR[i], gain, 1);
    }
}

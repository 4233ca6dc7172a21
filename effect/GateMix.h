// The gate's work on a run of frames that needs no state: whether the input
// samples are audible, and the gated noise mixed into the input. Two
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

// Whether every sample's magnitude is above `least`, none is, or some are
// (NaN is not above). An empty run is all above.
enum class SamplesAbove { kAll, kNone, kSome };

inline SamplesAbove HowManyAbove(const double* samples, std::int32_t frames, double least) {
    std::int32_t i = 0;
    bool all = true, any = false;
#if defined(__SSE2__)
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d bound = _mm_set1_pd(least);
    __m128d every = _mm_castsi128_pd(_mm_set1_epi64x(-1)), some = _mm_setzero_pd();
    const auto above = [&](std::int32_t at) {
        const __m128d pair = _mm_cmpgt_pd(_mm_and_pd(_mm_loadu_pd(samples + at), magnitude), bound);
        every = _mm_and_pd(every, pair);
        some = _mm_or_pd(some, pair);
    };
    // Two pairs a step, so the loop's count and test are shared.
    for (; i + 4 <= frames; i += 4) {
        above(i);
        above(i + 2);
    }
    if (i + 2 <= frames) {
        above(i);
        i += 2;
    }
    constexpr int kBothLanes = 3;
    all = _mm_movemask_pd(every) == kBothLanes;
    any = _mm_movemask_pd(some) != 0;
#endif
    for (; i < frames; ++i) {
        const bool above = std::fabs(samples[i]) > least;
        all = all && above;
        any = any || above;
    }
    return all ? SamplesAbove::kAll : any ? SamplesAbove::kSome : SamplesAbove::kNone;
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

// The rumble's two-pole stage for the left and right channels at once: both
// share the stage's coefficients, so the pair runs in two SSE2 lanes with
// the one-channel stage's operations in the same order (the same bits).
#pragma once

#include "effect/EffectVariables.h"
#include "runtime/Conventions.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// One two-pole stage with gain g and coefficients p, q; returns its output.
// Its input and coefficients are finite and the stage is stable, but its
// state is stored guarded all the same: it lives for the whole session.
inline double Stage(double x, double g, double p, double q, FilterState& state) {
    const double e = x - (p * state.s1 + q * state.s2);
    const double m = e * g + state.s1;
    state.s2 = state.s1;
    Store(state.s1, m);
    return g * m;
}

#if defined(__SSE2__)
class StereoStage {
public:
    StereoStage(const FilterState& left, const FilterState& right)
        : s1_(_mm_set_pd(right.s1, left.s1)), s2_(_mm_set_pd(right.s2, left.s2)) {}

    __m128d Run(__m128d x, double g, double p, double q) {
        const __m128d gs = _mm_set1_pd(g);
        const __m128d e = _mm_sub_pd(x, _mm_add_pd(_mm_mul_pd(_mm_set1_pd(p), s1_), _mm_mul_pd(_mm_set1_pd(q), s2_)));
        const __m128d m = _mm_add_pd(_mm_mul_pd(e, gs), s1_);
        s2_ = s1_;
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
        const __m128d finite = _mm_cmple_pd(_mm_and_pd(m, magnitude), _mm_set1_pd(1.7976931348623157e308));
        s1_ = _mm_and_pd(m, finite);
        return _mm_mul_pd(gs, m);
    }

    void Keep(FilterState& left, FilterState& right) const {
        left.s1 = _mm_cvtsd_f64(s1_);
        right.s1 = _mm_cvtsd_f64(_mm_unpackhi_pd(s1_, s1_));
        left.s2 = _mm_cvtsd_f64(s2_);
        right.s2 = _mm_cvtsd_f64(_mm_unpackhi_pd(s2_, s2_));
    }

private:
    __m128d s1_, s2_;
};
#endif

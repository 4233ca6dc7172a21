// The rumble's two-pole stage, and the same stage for the left and right
// channels at once: both share the stage's taps, so the pair runs in two
// SSE2 lanes with the one-channel stage's operations in the same order (the
// same bits).
#pragma once

#include "effect/EffectVariables.h"
#include "runtime/Conventions.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A stage with gain g and coefficients p, q, m = (x - (p s1 + q s2)) g + s1,
// regrouped as m = g x + a s1 + b s2: from one frame's state to the next is
// then one multiplication and one addition, where the first form chains five.
struct StageTaps {
    double g, a, b;
};

inline StageTaps TapsOf(double g, double p, double q) { return {g, 1 - g * p, g * -q}; }

// One frame of the stage; returns its output g m. The state is guarded once
// a run (GuardStage), not every frame: that keeps the check off the chain.
inline double Stage(double x, const StageTaps& taps, FilterState& state) {
    const double m = taps.a * state.s1 + (taps.g * x + taps.b * state.s2);
    state.s2 = state.s1;
    state.s1 = m;
    return taps.g * m;
}

// Finite inputs and taps keep a stable stage finite, but its state lives for
// the whole session, so whatever a run left is stored guarded.
inline void GuardStage(FilterState& state) {
    Store(state.s1, state.s1);
    Store(state.s2, state.s2);
}

#if defined(__SSE2__)
class StereoStage {
public:
    StereoStage(const FilterState& left, const FilterState& right)
        : s1_(_mm_set_pd(right.s1, left.s1)), s2_(_mm_set_pd(right.s2, left.s2)) {}

    // Both lanes' frame, with the taps in both lanes of g, a and b.
    __m128d Run(__m128d x, __m128d g, __m128d a, __m128d b) {
        const __m128d m = _mm_add_pd(_mm_mul_pd(a, s1_), _mm_add_pd(_mm_mul_pd(g, x), _mm_mul_pd(b, s2_)));
        s2_ = s1_;
        s1_ = m;
        return _mm_mul_pd(g, m);
    }

    void Keep(FilterState& left, FilterState& right) const {
        left.s1 = _mm_cvtsd_f64(s1_);
        right.s1 = _mm_cvtsd_f64(_mm_unpackhi_pd(s1_, s1_));
        left.s2 = _mm_cvtsd_f64(s2_);
        right.s2 = _mm_cvtsd_f64(_mm_unpackhi_pd(s2_, s2_));
        GuardStage(left);
        GuardStage(right);
    }

private:
    __m128d s1_, s2_;
};
#endif

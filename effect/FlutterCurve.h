// Wow and flutter: a curve point every ~0.2085 s from (0.83 sin(angle))^9,
// the points joined by cubic interpolation; the angle step sets the speed.
// Inline, for the audio path's frame loop.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effect/EffectVariables.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"

namespace flutter_curve {

// The sine's scale before the ninth power: the curve peaks at 0.83^9.
constexpr double kSineScale = 0.83;
// Points per second: ln 10 / the flutter time, one every 0.2085 s at 480 ms.
constexpr double kLn10 = 2.3025850929940455;
constexpr double kSecondsPerMs = 0.001;

// Positions and steps below this stay finite over any run of frames.
constexpr double kFarFromOverflow = 1e300;

// The curve's advance per sample.
inline double StepFor(double timeMs, double sampleRate) { return kLn10 / (timeMs * kSecondsPerMs) / sampleRate; }

// One stretch of the curve between points: k3 u^3 + k2 u^2 + k1 u + k0.
struct Cubic {
    double k3, k2, k1, k0;

    // The values at the positions u in `at`, in their place; two at a time
    // in SSE2 lanes, with the same steps as one at a time.
    void Over(double* at, std::int32_t count) const {
        std::int32_t i = 0;
#if defined(__SSE2__)
        const __m128d c3 = _mm_set1_pd(k3), c2 = _mm_set1_pd(k2), c1 = _mm_set1_pd(k1), c0 = _mm_set1_pd(k0);
        for (; i + 2 <= count; i += 2) {
            const __m128d u = _mm_loadu_pd(at + i);
            _mm_storeu_pd(
                at + i,
                _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(c3, u), c2), u), c1), u), c0));
        }
#endif
        for (; i < count; ++i) at[i] = ((k3 * at[i] + k2) * at[i] + k1) * at[i] + k0;
    }
};

// The curve's next `frames` values; a new point (one sine) every 1 / step
// samples. Between points the cubic's terms stay as they are.
inline void Generate(double step, FlutterState& state, double angleStep, double* values, std::int32_t frames) {
    FlutterState s = state;
    const bool moves = std::isfinite(step);
    for (std::int32_t i = 0; i < frames;) {
        if (s.pos <= 0) {
            s.p3 = s.p2;
            s.p2 = s.p1;
            s.p1 = s.p0;
            Store(s.angle, s.angle + angleStep);
            if (s.angle >= kTwoPi) Store(s.angle, s.angle - kTwoPi);
            const double sine = kSineScale * std::sin(s.angle);
            const double cube = sine * (sine * sine);
            Store(s.p0, (cube * cube) * cube);
            Store(s.pos, s.pos + 1);
        }
        const double k3 = ((s.p0 - s.p1) - s.p3) + s.p2;
        const Cubic cubic{k3, (s.p3 - s.p2) - k3, s.p1 - s.p3, s.p2};
        // Up to the next point (a NaN position takes one frame at a time):
        // the positions first, each from the one before, then the cubic at
        // each, which no frame's value waits for.
        const std::int32_t from = i;
        if (moves && std::fabs(s.pos) < kFarFromOverflow && std::fabs(step) < kFarFromOverflow) {
            // No run of frames can carry the position to overflow: no guard.
            do {
                values[i++] = 1 - s.pos;
                s.pos -= step;
            } while (i < frames && s.pos > 0);
        } else {
            do {
                values[i++] = 1 - s.pos;
                if (moves) Store(s.pos, s.pos - step);
            } while (i < frames && s.pos > 0);
        }
        cubic.Over(values + from, i - from);
    }
    state = s;
}

// The curve's next value.
inline double Generate(double step, FlutterState& state, double angleStep) {
    double value;
    Generate(step, state, angleStep, &value, 1);
    return value;
}

}  // namespace flutter_curve

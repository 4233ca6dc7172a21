// Wow and flutter: a curve point every ~0.2085 s from (0.83 sin(angle))^9,
// the points joined by cubic interpolation; the angle step sets the speed.
// Inline, for the audio path's frame loop.
#pragma once

#include <cmath>
#include <cstdint>

#include "effect/EffectVariables.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"

namespace flutter_curve {

// The sine's scale before the ninth power: the curve peaks at 0.83^9.
constexpr double kSineScale = 0.83;
// Points per second: ln 10 / the flutter time, one every 0.2085 s at 480 ms.
constexpr double kLn10 = 2.3025850929940455;
constexpr double kSecondsPerMs = 0.001;

// The curve's advance per sample.
inline double StepFor(double timeMs, double sampleRate) { return kLn10 / (timeMs * kSecondsPerMs) / sampleRate; }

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
        const double k2 = (s.p3 - s.p2) - k3;
        const double k1 = s.p1 - s.p3;
        const double k0 = s.p2;
        // Up to the next point (a NaN position takes one frame at a time).
        do {
            const double u = 1 - s.pos;
            if (moves) Store(s.pos, s.pos - step);
            const double u2 = u * u;
            values[i++] = k2 * u2 + k3 * u * u2 + k1 * u + k0;
        } while (i < frames && s.pos > 0);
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

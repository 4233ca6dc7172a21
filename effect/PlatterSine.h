// The sine of the platter angle, which advances by a constant step: a
// rotation recurrence (two multiply-adds a frame instead of the library's
// sine), re-anchored from the exact value every few thousand frames, and at
// once whenever the angle or its step is not what the recurrence expects.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "effect/Tuning.h"
#include "runtime/Conventions.h"

class PlatterSine {
public:
    // sin(angle) for `frames` frames into `sines`, the angle moving on by
    // `step` a frame (wrapped below 2 pi) as the caller would move it.
    void Run(double& angle, double step, double* sines, std::int32_t frames) {
        // Within a run the angle is always the one expected (a moved angle
        // is stored finite): after the first frame only the count decides
        // when to re-anchor, unless the step itself is broken.
        const bool steady = step == step;
        for (std::int32_t i = 0; i < frames; ++i) {
            if (!(untilAnchor_ > 0 && ((i > 0 && steady) || (angle == expected_ && step == step_))))
                Anchor(angle, step);
            sines[i] = sin_;
            Store(angle, angle + step);
            if (angle >= kTwoPi) Store(angle, angle - kTwoPi);
            const double sin = sin_ * stepCos_ + cos_ * stepSin_;
            cos_ = cos_ * stepCos_ - sin_ * stepSin_;
            sin_ = sin;
            --untilAnchor_;
        }
        if (frames > 0) expected_ = angle;
    }

private:
    // The recurrence drifts by about an ulp per step: after this many it is
    // still within 1e-12 of the exact sine.
    static constexpr int kAnchorEvery = 4096;

    void Anchor(double angle, double step) {
        sin_ = std::sin(angle);
        cos_ = std::cos(angle);
        stepSin_ = std::sin(step);
        stepCos_ = std::cos(step);
        step_ = step;
        expected_ = angle;
        untilAnchor_ = kAnchorEvery;
    }

    double sin_ = 0, cos_ = 1, stepSin_ = 0, stepCos_ = 1;
    double step_ = 0;
    double expected_ = std::numeric_limits<double>::quiet_NaN();
    int untilAnchor_ = 0;
};

// The sine of the platter angle, which advances by a constant step: a
// rotation recurrence (two multiply-adds a frame instead of the library's
// sine), re-anchored from the exact value every few thousand frames, and at
// once whenever the angle or its step is not what the recurrence expects.
#pragma once

#include <cmath>
#include <limits>

class PlatterSine {
public:
    // sin(angle), where `angle` advances by `step` a frame.
    double At(double angle, double step) {
        // NaN never equals itself: a broken angle is re-anchored every frame.
        if (!(angle == expected_ && step == step_ && untilAnchor_ > 0)) Anchor(angle, step);
        return sin_;
    }

    // The angle moved on by the step to `angle` (wrapped or not).
    void Advanced(double angle) {
        const double sin = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = sin;
        expected_ = angle;
        --untilAnchor_;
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

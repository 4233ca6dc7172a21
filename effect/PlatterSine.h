// The sine of the platter angle, which advances by a constant step. From an
// anchor (an exact library sine and cosine) frame k = 128 j + r is the
// sine and cosine at 128 j turned by r steps from a table: one rotation a
// frame, two frames at a time, and frame-local, so however the frames are
// split into runs they get the same bits. The sine and cosine at 128 j move
// on by one fixed rotation per 128 frames; every few thousand frames, and
// at once whenever the angle or its step is not what it should be, the
// sine is anchored again. The angle itself is worked out, not summed: the
// anchor's angle plus k steps.
//
// The table is 2 KB: the object lives in the effect and a run reaches it
// by reference, never copying it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effect/StepRotations.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"

class PlatterSine {
public:
    // sin(angle) for `frames` frames into `sines`, the angle moving on by
    // `step` a frame, wrapped below 2 pi.
    void Run(double& angle, double step, double* sines, std::int32_t frames) {
        if (frames <= 0) return;
        if (!(step >= 0 && step <= kLargestStep)) {
            RunExactly(angle, step, sines, frames);
            return;
        }
        if (!(angle == expected_ && step == step_)) Anchor(angle, step);
        constexpr int kLength = StepRotations::kLength;
        for (std::int32_t i = 0; i < frames;) {
            const int r = sinceAnchor_ & (kLength - 1);
            const int n = static_cast<int>(std::min<std::int32_t>(frames - i, kLength - r));
            Turn(r, n, sines + i);
            i += n;
            sinceAnchor_ += n;
            if (sinceAnchor_ == kAnchorEvery) {
                Anchor(AngleAt(kAnchorEvery), step);
            } else if ((sinceAnchor_ & (kLength - 1)) == 0) {
                const double sin = sin_ * rotations_.WholeCos() + cos_ * rotations_.WholeSin();
                cos_ = cos_ * rotations_.WholeCos() - sin_ * rotations_.WholeSin();
                sin_ = sin;
            }
        }
        angle = AngleAt(sinceAnchor_);
        expected_ = angle;
    }

    // The fixed rotation per 128 frames drifts by an ulp or so each time:
    // after this many frames the sine is still within 1e-14 of the exact one.
    static constexpr int kAnchorEvery = 32 * StepRotations::kLength;
    static_assert((StepRotations::kLength & (StepRotations::kLength - 1)) == 0, "a frame's place is a mask");
    // Above this step (below about 3 kHz at 45 rpm) the angle could turn
    // more than once between anchors, and each frame takes the library's
    // sine instead; so do NaN, infinite and negative steps.
    static constexpr double kLargestStep = kTwoPi / kAnchorEvery;

private:
    // Frames r to r + n - 1 of the current 128: the sine and cosine at its
    // start turned by the table's r-th to (r + n - 1)-th steps. The lanes
    // take the one-lane form's products and sum in the same order, four
    // frames a turn of the loop to halve its count.
    void Turn(int r, int n, double* out) const {
        const double* const c = rotations_.Cos() + r;
        const double* const s = rotations_.Sin() + r;
        const double sin = sin_, cos = cos_;
        int i = 0;
#if defined(__SSE2__)
        const __m128d sines = _mm_set1_pd(sin), cosines = _mm_set1_pd(cos);
        const auto pair = [&](int k) {
            _mm_storeu_pd(out + k,
                          _mm_add_pd(_mm_mul_pd(sines, _mm_loadu_pd(c + k)), _mm_mul_pd(cosines, _mm_loadu_pd(s + k))));
        };
        for (; i + 4 <= n; i += 4) {
            pair(i);
            pair(i + 2);
        }
        if (i + 2 <= n) {
            pair(i);
            i += 2;
        }
#endif
        for (; i < n; ++i) out[i] = sin * c[i] + cos * s[i];
    }

    // The angle k frames after the anchor: one wrap keeps it below 2 pi, as
    // k steps are at most one turn.
    double AngleAt(int k) const {
        double angle = anchorAngle_ + k * step_;
        if (angle >= kTwoPi) angle -= kTwoPi;
        return angle;
    }

    // A non-finite angle is taken as 0, as it would have been stored.
    void Anchor(double angle, double step) {
        Store(anchorAngle_, angle);
        if (!(step == rotations_.Step())) rotations_.Build(step);
        sin_ = std::sin(anchorAngle_);
        cos_ = std::cos(anchorAngle_);
        step_ = step;
        sinceAnchor_ = 0;
    }

    // A step no table serves: the library's sine each frame, the angle
    // stored step by step; the next sane run anchors afresh.
    void RunExactly(double& angle, double step, double* sines, std::int32_t frames) {
        for (std::int32_t i = 0; i < frames; ++i) {
            sines[i] = std::sin(angle);
            Store(angle, angle + step);
            if (angle >= kTwoPi) Store(angle, angle - kTwoPi);
        }
        expected_ = std::numeric_limits<double>::quiet_NaN();
    }

    StepRotations rotations_;
    // The sine and cosine at the start of the current 128 frames.
    double sin_ = 0, cos_ = 1;
    double anchorAngle_ = 0, step_ = 0;
    double expected_ = std::numeric_limits<double>::quiet_NaN();
    int sinceAnchor_ = 0;
};

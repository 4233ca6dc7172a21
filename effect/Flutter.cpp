// Wow and flutter: a curve point every ~0.2085 s from (0.83 sin(angle))^9,
// the points joined by cubic interpolation; the angle step sets the speed.
#include <cmath>

#include "effect/Sliders.h"
#include "effect/TMorvaEffect.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"

namespace {

// The sine's scale before the ninth power: the curve peaks at 0.83^9.
constexpr double kSineScale = 0.83;
// Points per second: ln 10 / the flutter time, one every 0.2085 s at 480 ms.
constexpr double kLn10 = 2.3025850929940455;
constexpr double kSecondsPerMs = 0.001;

double Generate(double step, FlutterState& s, double angleStep) {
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
    const double u = 1 - s.pos;
    const double k3 = ((s.p0 - s.p1) - s.p3) + s.p2;
    const double k2 = (s.p3 - s.p2) - k3;
    const double k1 = s.p1 - s.p3;
    const double k0 = s.p2;
    if (std::isfinite(step)) Store(s.pos, s.pos - step);
    const double u2 = u * u;
    return k2 * u2 + k3 * u * u2 + k1 * u + k0;
}

}  // namespace

double TMorvaEffect::FlutterGen33(double step, FlutterState& state) const {
    return Generate(step, state, kAt33Rpm.flutterAngleStep);
}

double TMorvaEffect::FlutterGen45(double step, FlutterState& state) const {
    return Generate(step, state, kAt45Rpm.flutterAngleStep);
}

void TMorvaEffect::FlutterStep() {
    const double timeMs = v.flutterTimeMs, sampleRate = v.sampleRate;
    Store(v.flutterStep,
          flutterStepFor_.Of({timeMs, sampleRate}, [&] { return kLn10 / (timeMs * kSecondsPerMs) / sampleRate; }));
    // The speed picks the angle step; between the two speeds the curve holds.
    double angleStep;
    if (Equals(slider[kSpeedSlider], kSpeed33Rpm))
        angleStep = kAt33Rpm.flutterAngleStep;
    else if (Equals(slider[kSpeedSlider], kSpeed45Rpm))
        angleStep = kAt45Rpm.flutterAngleStep;
    else
        return;
    Store(v.flutterL, Generate(v.flutterStep, v.flutterStateL, angleStep));
    WriteRing(v.flutterRingL, 0);
    WriteRing(v.flutterRingL, v.flutterL);
    if (!Equals(v.flutterLinked, 0)) {
        v.flutterR = v.flutterL;
    } else {
        Store(v.flutterR, Generate(v.flutterStep, v.flutterStateR, angleStep));
        WriteRing(v.flutterRingR, 0);
        WriteRing(v.flutterRingR, v.flutterR);
    }
}

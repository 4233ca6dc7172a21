// The rotating rumble stage's taps as polynomials of the platter's sine.
// For one tuning (centre, swing, damping, sample rate) each tap is a smooth
// function of the sine s on [-1, 1]; from about 20 kHz up a polynomial of
// degree 6 carries it to within a few ulps, for six multiply-adds a tap where
// the exact form takes a tangent series and a division. The fit is made only
// when the tuning changes, checked against the exact taps between its nodes,
// and used only where it holds; elsewhere the exact taps serve.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effect/SmallTangent.h"
#include "effect/StereoStage.h"
#include "effect/Tuning.h"

// What the rotating stage's tuning depends on besides the platter.
struct RumbleTuning {
    double tuneHz, swing, damping, inverseSampleRate;

    bool operator==(const RumbleTuning& o) const {
        return tuneHz == o.tuneHz && swing == o.swing && damping == o.damping &&
               inverseSampleRate == o.inverseSampleRate;
    }
};

// The exact taps for the platter's sine: the gain g = tan(w / 2) of the
// frequency the sine swings to, then p = 2 h and q = -(d g + 1 - g) h with
// h = g / ((d + g) g + 1), as taps. A frame whose w or g is not finite has
// no stage (g 0, a 1, b 0).
inline StageTaps ExactTaps(double sine, const RumbleTuning& tuning) {
    const double f = (sine * tuning.swing + 1) * tuning.tuneHz;
    const double w = f * kTwoPi * tuning.inverseSampleRate;
    const double g = SmallTangent(0.5 * w);
    if (!std::isfinite(w) || !std::isfinite(g)) return {0, 1, 0};
    const double d = tuning.damping;
    const double h = g / ((d + g) * g + 1);
    return {g, 1 - g * (2 * h), g * ((d * g + 1 - g) * h)};
}

// The rotating stage's taps for a run of frames: the caller's arrays, one
// number per frame in each.
struct RotatingTuning {
    double* g;
    double* a;
    double* b;
};

class TapsCurve {
public:
    static constexpr int kDegree = 6;
    // The most a fitted tap may differ from the exact one.
    static constexpr double kTolerance = 1e-14;

    // Whether the polynomials serve this tuning (refitted when it changed).
    bool Fits(const RumbleTuning& tuning) {
        if (!(tuning == tuning_)) {
            tuning_ = tuning;
            fits_ = Fit();
        }
        return fits_;
    }

    // Each frame's taps from its sine, which `out.g` holds: one tap at a
    // time over the run, its coefficients in registers, the gain last.
    void Tune(const RotatingTuning& out, std::int32_t frames) const {
        Over(a_, out.g, out.a, frames);
        Over(b_, out.g, out.b, frames);
        Over(g_, out.g, out.g, frames);
    }

    // One frame's taps, as Tune gives them.
    StageTaps At(double sine) const { return {Horner(g_, sine), Horner(a_, sine), Horner(b_, sine)}; }

private:
    static constexpr int kTerms = kDegree + 1;
    // Points between and beyond the nodes where the fit is checked.
    static constexpr int kChecks = 64;

    using Polynomial = double[kTerms];

    static double Horner(const Polynomial& c, double s) {
        double v = c[kDegree];
        for (int k = kDegree - 1; k >= 0; --k) v = v * s + c[k];
        return v;
    }

    // One polynomial at each of `frames` sines into `values` (which may be
    // the sines), two at a time with Horner's steps in the same order.
    static void Over(const Polynomial& polynomial, const double* sines, double* values, std::int32_t frames) {
        // A local copy: the stores then cannot touch the coefficients.
        Polynomial c;
        std::copy(polynomial, polynomial + kTerms, c);
        std::int32_t i = 0;
#if defined(__SSE2__)
        __m128d lanes[kTerms];
#pragma GCC unroll 8
        for (int k = 0; k < kTerms; ++k) lanes[k] = _mm_set1_pd(c[k]);
        for (; i + 2 <= frames; i += 2) {
            const __m128d s = _mm_loadu_pd(sines + i);
            __m128d v = lanes[kDegree];
#pragma GCC unroll 8
            for (int k = kDegree - 1; k >= 0; --k) v = _mm_add_pd(_mm_mul_pd(v, s), lanes[k]);
            _mm_storeu_pd(values + i, v);
        }
#endif
        for (; i < frames; ++i) values[i] = Horner(c, sines[i]);
    }

    // Interpolates each tap at the Chebyshev nodes, in powers of s, then
    // checks it against the exact taps.
    bool Fit() {
        constexpr double kPi = kTwoPi / 2;
        // The Chebyshev polynomials' coefficients in powers of s.
        double chebyshev[kTerms][kTerms] = {};
        chebyshev[0][0] = 1;
        chebyshev[1][1] = 1;
        for (int n = 2; n < kTerms; ++n)
            for (int m = 0; m < kTerms; ++m)
                chebyshev[n][m] = (m > 0 ? 2 * chebyshev[n - 1][m - 1] : 0) - chebyshev[n - 2][m];
        StageTaps atNode[kTerms];
        for (int k = 0; k < kTerms; ++k) {
            atNode[k] = ExactTaps(std::cos(kPi * (k + 0.5) / kTerms), tuning_);
            if (atNode[k].g == 0) return false;
        }
        Polynomial* const taps[] = {&g_, &a_, &b_};
        double StageTaps::*const members[] = {&StageTaps::g, &StageTaps::a, &StageTaps::b};
        for (int t = 0; t < 3; ++t) {
            Polynomial& powers = *taps[t];
            for (double& c : powers) c = 0;
            for (int n = 0; n < kTerms; ++n) {
                double sum = 0;
                for (int k = 0; k < kTerms; ++k) sum += atNode[k].*members[t] * std::cos(kPi * n * (k + 0.5) / kTerms);
                const double weight = (n == 0 ? 1.0 : 2.0) / kTerms * sum;
                for (int m = 0; m < kTerms; ++m) powers[m] += weight * chebyshev[n][m];
            }
        }
        // A little beyond [-1, 1] too: the platter's sine may stray by an ulp or two.
        constexpr double kReach = 1 + 1e-9;
        for (int k = 0; k <= kChecks; ++k) {
            const double s = kReach * (2.0 * k / kChecks - 1);
            const StageTaps exact = ExactTaps(s, tuning_), fitted = At(s);
            if (!(std::fabs(fitted.g - exact.g) <= kTolerance && std::fabs(fitted.a - exact.a) <= kTolerance &&
                  std::fabs(fitted.b - exact.b) <= kTolerance))
                return false;
        }
        return true;
    }

    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    RumbleTuning tuning_{kNone, kNone, kNone, kNone};
    bool fits_ = false;
    Polynomial g_ = {}, a_ = {}, b_ = {};
};

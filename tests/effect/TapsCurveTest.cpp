// The rotating stage's taps as polynomials of the platter's sine: within
// their tolerance of the exact taps wherever they are used, refused where
// a low rate or a broken tuning would make them wrong, and the same bits
// two frames at a time as one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "effect/TapsCurve.h"
#include "tests/effect/Numbers.h"

namespace {

constexpr double kTuneHz = 1761, kSwing = 0.07, kDamping = 0.024390243902439025;

RumbleTuning At(double sampleRate) { return {kTuneHz, kSwing, kDamping, 1 / sampleRate}; }

TEST(TapsCurveTest, FitsTheExactTapsAtTheUsualRates) {
    for (const double rate : {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0}) {
        TapsCurve curve;
        ASSERT_TRUE(curve.Fits(At(rate))) << rate;
        double largest = 0;
        constexpr int kPoints = 100000;
        for (int k = 0; k <= kPoints; ++k) {
            const double s = 2.0 * k / kPoints - 1;
            const StageTaps exact = ExactTaps(s, At(rate)), fitted = curve.At(s);
            largest = std::max(
                {largest, std::fabs(fitted.g - exact.g), std::fabs(fitted.a - exact.a), std::fabs(fitted.b - exact.b)});
        }
        EXPECT_LE(largest, TapsCurve::kTolerance) << rate;
    }
}

TEST(TapsCurveTest, RefusesWhereItWouldBeWrong) {
    const RumbleTuning refused[] = {At(8000),  // the stage's frequency nears the tangent's pole
                                    At(0),
                                    At(kNaN),
                                    {kNaN, kSwing, kDamping, 1 / 44100.0},
                                    {0, kSwing, kDamping, 1 / 44100.0}};
    TapsCurve curve;
    for (const RumbleTuning& tuning : refused) EXPECT_FALSE(curve.Fits(tuning)) << tuning.inverseSampleRate;
    // And it fits again once the tuning is sound.
    EXPECT_TRUE(curve.Fits(At(44100)));
}

TEST(TapsCurveTest, ARunIsEachFrameAlone) {
    TapsCurve curve;
    ASSERT_TRUE(curve.Fits(At(48000)));
    constexpr std::int32_t kFrames = 127;
    std::vector<double> g(kFrames), a(kFrames), b(kFrames);
    for (std::int32_t i = 0; i < kFrames; ++i) g[i] = std::sin(i * 0.05);
    const std::vector<double> sines = g;
    curve.Tune({g.data(), a.data(), b.data()}, kFrames);
    for (std::int32_t i = 0; i < kFrames; ++i) {
        const StageTaps one = curve.At(sines[i]);
        ASSERT_EQ(Bits(g[i]), Bits(one.g)) << i;
        ASSERT_EQ(Bits(a[i]), Bits(one.a)) << i;
        ASSERT_EQ(Bits(b[i]), Bits(one.b)) << i;
    }
}

}  // namespace

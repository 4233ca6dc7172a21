// The block section: platter speed, pop settings and the fixed rumble stage.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/effect/CaseNames.h"
#include "tests/effect/EffectRig.h"

namespace {

// Each case holds the values expected at one rate and speed. The increment is turns per second ×
// 2π / rate; for example, 0.55555555 × 2π / 44100 ≈ 7.91533e-5.
struct CoefficientCase {
    float sampleRate;
    double speed;
    double rotationIncrement;
    double crackleLevel;
    double stageDcGain;  // g / (p + q): what a constant 1 settles at
};

class CoefficientTest : public ::testing::TestWithParam<CoefficientCase> {};

}  // namespace

TEST_P(CoefficientTest, SpeedAndFixedStageFollowTheSampleRate) {
    const CoefficientCase c = GetParam();
    EffectRig rig(c.sampleRate);
    rig.SetSlider(kSpeedSlider, c.speed);
    // SetSlider only takes the change; OnBlock is what derives the block values checked below.
    rig.effect->OnBlock();
    const EffectVariables& v = rig.effect->v;
    EXPECT_NEAR(v.rotationIncrement, c.rotationIncrement, c.rotationIncrement * 1e-5);
    EXPECT_EQ(v.crackleLevel, c.crackleLevel);
    EXPECT_EQ(v.rumbleSwing, 0.07);
    // At 48 kHz, g ≈ 0.115770 and the ratio comes to about 0.91310.
    EXPECT_NEAR(v.rumbleG / (v.rumbleP + v.rumbleQ), c.stageDcGain, 5e-6);
    // Both poles real and inside the unit circle: a stable low-pass.
    const double b1 = v.rumbleG * v.rumbleP - 1, b2 = v.rumbleG * v.rumbleQ;
    // The stage runs m = g·x + (1 − g·p)·m1 − g·q·m2, so b1 and b2 are the coefficients of z² +
    // b1·z + b2 and b2 is the product of the poles.
    EXPECT_GT(b1 * b1 - 4 * b2, 0);
    EXPECT_LT(std::fabs(b2), 1);
}

// The fixed stage depends only on the rate, so both speeds at one rate expect the same gain.
INSTANTIATE_TEST_SUITE_P(Rates, CoefficientTest,
                         ::testing::Values(CoefficientCase{44100, kSpeed33Rpm, 7.91533e-5, 0.07, 0.90734},
                                           CoefficientCase{44100, kSpeed45Rpm, 1.06857e-4, 0.1, 0.90734},
                                           CoefficientCase{48000, kSpeed33Rpm, 7.27220e-5, 0.07, 0.91310},
                                           CoefficientCase{48000, kSpeed45Rpm, 9.81748e-5, 0.1, 0.91310}),
                         RateAndSpeedName());

TEST(BlockSectionTest, RumbleGainAt48kHz) {
    EffectRig rig(48000);
    rig.effect->OnBlock();
    EXPECT_NEAR(rig.effect->v.rumbleG, 0.115770, 5e-7);
    EXPECT_DOUBLE_EQ(rig.effect->v.rumbleDamping, 1.0 / 41);
}

TEST(BlockSectionTest, SpeedBetweenTheStepsKeepsThePreviousSettings) {
    EffectRig rig(44100);
    rig.SetSlider(kSpeedSlider, kSpeed45Rpm);
    rig.effect->OnBlock();
    // 0.5 matches neither step, so the 45 rpm increment and crackle settings from the block before
    // remain.
    rig.SetSlider(kSpeedSlider, 0.5);
    rig.effect->OnBlock();
    EXPECT_NEAR(rig.effect->v.rotationIncrement, 1.06857e-4, 1e-9);
    EXPECT_EQ(rig.effect->v.crackleRate, 1);
    EXPECT_EQ(rig.effect->v.crackleLevel, 0.1);
    rig.SetSlider(kSpeedSlider, 0.000001);  // equal to 33 1/3 within the tolerance
    rig.effect->OnBlock();
    EXPECT_EQ(rig.effect->v.crackleRate, 0.5);
}

// Surface noise: the rumble stages, the pops and the exact sequence of random
// draws, observed at the output and in the effect's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effect/Random.h"
#include "effect/Tuning.h"
#include "tests/effect/CaseNames.h"
#include "tests/effect/EffectRig.h"
#include "tests/effect/NoiseModel.h"

namespace {

std::pair<double, double> Silence(long) { return {0, 0}; }

// Counts pop starts on one channel and the frames it spent without a pop. A
// pop too small to outlive its first frame leaves the active flag at 0, so a
// start is also seen as a new height.
struct PopCounter {
    double wasActive = 0;
    double lastLevel = 0;
    long starts = 0;
    long idleFrames = 0;

    void Observe(double active, double level) {
        if (wasActive == 0) {
            ++idleFrames;
            if (active == 1 || level != lastLevel) ++starts;
        }
        wasActive = active;
        lastLevel = level;
    }
};

struct NoiseCase {
    float sampleRate;
    double speed;
};

class NoiseSequenceTest : public ::testing::TestWithParam<NoiseCase> {};

}  // namespace

// With the gate off, no flutter and a quiet input, the output 401 frames
// later is the input plus the noise of an independent model that draws from
// a replica of the effect's generator: every draw, in order, with the pop
// draws only where a channel is idle or starts a pop.
TEST_P(NoiseSequenceTest, OutputIsInputPlusModelNoiseDrawForDraw) {
    const NoiseCase c = GetParam();
    const std::uint32_t seed = 4242;
    EffectRig rig(c.sampleRate, seed);
    rig.SetSlider(kSpeedSlider, c.speed);
    rig.SetSlider(kFlutterDepthSlider, 0);
    rig.SetSlider(kGateSlider, 0);
    NoiseModel model(seed, c.sampleRate, c.speed == kSpeed45Rpm);

    const auto input = [](long i) { return std::pair<double, double>(0.01 * std::sin(i * 0.01), -0.003); };
    const long frames = static_cast<long>(c.sampleRate) * 3 / 2;
    std::vector<NoiseModel::Frame> expected;
    PopCounter left, right;
    long modelStarts = 0, mismatchedStarts = 0;
    const StereoSignal out = rig.Run(frames, input, [&](long) {
        const NoiseModel::Frame frame = model.Next();
        expected.push_back(frame);
        // Eleven draws while both channels are idle, one more per start, two
        // fewer while both pops sound.
        const int idle = (left.wasActive == 0) + (right.wasActive == 0);
        ASSERT_EQ(frame.draws, 9 + idle + frame.startL + frame.startR);
        const long before = left.starts + right.starts;
        left.Observe(rig.effect->v.popActiveL, rig.effect->v.popLevelL);
        right.Observe(rig.effect->v.popActiveR, rig.effect->v.popLevelR);
        modelStarts += frame.startL + frame.startR;
        if (left.starts + right.starts - before != frame.startL + frame.startR) ++mismatchedStarts;
    });

    EXPECT_EQ(mismatchedStarts, 0);
    EXPECT_GT(modelStarts, 4);
    for (long i = 0; i < frames; ++i) {
        const double wantL = i < 401 ? 0 : std::clamp(input(i - 401).first + expected[i - 401].left, -1.0, 1.0);
        const double wantR = i < 401 ? 0 : std::clamp(input(i - 401).second + expected[i - 401].right, -1.0, 1.0);
        ASSERT_NEAR(out.left[i], wantL, 1e-12) << "frame " << i;
        ASSERT_NEAR(out.right[i], wantR, 1e-12) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(RatesAndSpeeds, NoiseSequenceTest,
                         ::testing::Values(NoiseCase{44100, kSpeed33Rpm}, NoiseCase{48000, kSpeed45Rpm},
                                           NoiseCase{8000, kSpeed45Rpm}),
                         RateAndSpeedName());

// While a channel is idle a pop starts with chance rate / sampleRate per
// frame, whose mean is 10 x crackleRate per second: about 5 at 33 1/3 rpm
// and 10 at 45.
TEST(PopTest, StartRateFollowsTheSpeed) {
    struct RateCase {
        double speed;
        double perSecond;
        long seconds;
    };
    for (const RateCase c : {RateCase{kSpeed33Rpm, 5, 24}, RateCase{kSpeed45Rpm, 10, 12}}) {
        EffectRig rig(44100, 99);
        rig.SetSlider(kSpeedSlider, c.speed);
        PopCounter left, right;
        rig.Run(44100 * c.seconds, Silence, [&](long) {
            left.Observe(rig.effect->v.popActiveL, rig.effect->v.popLevelL);
            right.Observe(rig.effect->v.popActiveR, rig.effect->v.popLevelR);
        });
        const double idleSeconds = (left.idleFrames + right.idleFrames) / 44100.0;
        const double expected = idleSeconds * c.perSecond;
        const double starts = left.starts + right.starts;
        EXPECT_GT(expected, 150);
        EXPECT_NEAR(starts, expected, 3.5 * std::sqrt(expected)) << "speed " << c.speed;
    }
}

TEST(PopTest, NoHeightEndsAtOnceAndNoRateNeverStarts) {
    EffectRig rig(44100, 7);
    rig.SetSlider(kSpeedSlider, 0.5);  // neither speed: the block section leaves the pop settings alone
    rig.effect->v.crackleLevel = 0;
    bool started = false;
    rig.Run(44100, Silence, [&](long) {
        ASSERT_EQ(rig.effect->v.popActiveL, 0);
        ASSERT_EQ(rig.effect->v.popActiveR, 0);
        ASSERT_EQ(rig.effect->v.popLevelL, 0);
        started = started || rig.effect->v.popDecayL > 0;  // only a start sets the decay
    });
    EXPECT_TRUE(started);

    rig.effect->v.crackleLevel = 0.07;
    rig.effect->v.crackleRate = 0;
    rig.effect->v.popDecayL = rig.effect->v.popDecayR = 0;
    rig.Run(2 * 44100, Silence, [&](long) {
        ASSERT_EQ(rig.effect->v.popActiveL + rig.effect->v.popActiveR, 0);
        ASSERT_EQ(rig.effect->v.popDecayL + rig.effect->v.popDecayR, 0);
    });
}

// The rotating stage's gain after one frame from rest is n / y, the tangent
// of half its angular frequency: 1761 Hz at angle 0, +7 % a quarter turn on,
// -7 % at three quarters.
TEST(RumbleTest, RotatingStageFrequencyFollowsThePlatter) {
    struct AngleCase {
        double angle;
        double hz;
    };
    for (const AngleCase c : {AngleCase{0, 1761}, AngleCase{kTwoPi / 4, 1884.27}, AngleCase{kTwoPi * 3 / 4, 1637.73}}) {
        EffectRig rig(44100);
        rig.effect->OnBlock();
        rig.effect->v.rotationPhase = c.angle;
        rig.effect->OnSample();
        const TMorvaEffect& e = *rig.effect;
        const double stageInput = e.v.rumbleG * e.v.fixedStageL.s1;
        const double g = e.v.rotatingStageL.s1 / stageInput;
        EXPECT_NEAR(2 * std::atan(g) * 44100 / kTwoPi, c.hz, 0.005) << "angle " << c.angle;
        EXPECT_NEAR(e.v.rotatingStageR.s1 / (e.v.rumbleG * e.v.fixedStageR.s1), g, 1e-12);
    }
}

TEST(RumbleTest, PlatterAngleWrapsBelowTwoPi) {
    EffectRig rig(44100);
    rig.effect->OnBlock();
    rig.effect->v.rotationPhase = 6.2831;
    rig.effect->v.rotationIncrement = 0.0001;
    rig.effect->OnSample();
    EXPECT_NEAR(rig.effect->v.rotationPhase, 0.0000146928, 1e-9);

    rig.SetSlider(kSpeedSlider, kSpeed45Rpm);
    double turned = 0;
    rig.Run(3 * 44100, Silence, [&](long) {
        const double angle = rig.effect->v.rotationPhase;
        ASSERT_TRUE(angle >= 0 && angle < kTwoPi);
        turned += rig.effect->v.rotationIncrement;
    });
    EXPECT_GT(turned, 2 * kTwoPi);  // 45 rpm: more than two turns in three seconds
}

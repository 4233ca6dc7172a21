// The sample section: the 401-frame delay, the flutter delay read, the
// envelope follower and gate, clipping, and what happens without a host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/effect/CaseNames.h"
#include "tests/effect/EffectRig.h"

namespace {

using Frame = std::pair<double, double>;

struct RateAndSpeed {
    float sampleRate;
    double speed;
};

class DelayTest : public ::testing::TestWithParam<RateAndSpeed> {};

// Catmull-Rom through x[k-1..k+2] at k + t; samples before the start are 0.
double CatmullRom(const std::vector<double>& x, double position) {
    const long k = static_cast<long>(std::floor(position));
    const double t = position - k;
    const auto at = [&](long i) { return i < 0 || i >= static_cast<long>(x.size()) ? 0.0 : x[i]; };
    const double y0 = at(k - 1), y1 = at(k), y2 = at(k + 1), y3 = at(k + 2);
    return 0.5 *
           (2 * y1 + (y2 - y0) * t + (2 * y0 - 5 * y1 + 4 * y2 - y3) * t * t + (3 * (y1 - y2) + y3 - y0) * t * t * t);
}

double Rms(const std::vector<double>& x, long from, long to) {
    double sum = 0;
    for (long i = from; i < to; ++i) sum += x[i] * x[i];
    return std::sqrt(sum / (to - from));
}

}  // namespace

TEST_P(DelayTest, ImpulseReturnsUnchanged401FramesLater) {
    const RateAndSpeed c = GetParam();
    EffectRig rig(c.sampleRate);
    rig.SetSlider(kSpeedSlider, c.speed);
    rig.SetSlider(kFlutterDepthSlider, 0);
    rig.SetSlider(kNoiseVolumeSlider, 0);
    const StereoSignal out =
        rig.Run(3000, [](long i) { return Frame(i == 1000 ? 1.0 : 0.0, i == 1500 ? -0.75 : 0.0); });
    for (long i = 0; i < 3000; ++i) {
        ASSERT_EQ(out.left[i], i == 1401 ? 1.0 : 0.0) << i;
        ASSERT_EQ(out.right[i], i == 1901 ? -0.75 : 0.0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(RatesAndSpeeds, DelayTest,
                         ::testing::Values(RateAndSpeed{44100, kSpeed33Rpm}, RateAndSpeed{48000, kSpeed45Rpm},
                                           RateAndSpeed{96000, 0.5}),
                         RateAndSpeedName());

// Without noise the output is the input read back 401 + flutter x depth
// frames late with Catmull-Rom interpolation, each channel on its own curve.
TEST(FlutterDelayTest, NoNoiseGivesTheInterpolatedFlutterDelay) {
    EffectRig rig(44100);
    rig.SetSlider(kNoiseVolumeSlider, 0);
    const long frames = 44100 * 3;
    std::vector<double> inL, inR, delayL, delayR;
    const auto input = [](long i) {
        return Frame(0.5 * std::sin(i * 0.031) + 0.2 * std::sin(i * 0.0017), 0.7 * std::sin(i * 0.011 + 1));
    };
    for (long i = 0; i < frames; ++i) {
        inL.push_back(input(i).first);
        inR.push_back(input(i).second);
    }
    const auto record = [&](long i) {
        delayL.push_back(400 + rig.effect->v.flutterL * rig.effect->v.flutterDepth);
        delayR.push_back(400 + rig.effect->v.flutterR * rig.effect->v.flutterDepth);
        if (i == frames / 2) rig.SetSlider(kFlutterLinkSlider, 0);  // from here the right channel has its own curve
    };
    const StereoSignal out = rig.Run(frames, input, record);

    double swingL = 0, apart = 0;
    for (long i = 0; i < frames; ++i) {
        ASSERT_NEAR(out.left[i], std::clamp(CatmullRom(inL, i - 1 - delayL[i]), -1.0, 1.0), 1e-10) << i;
        ASSERT_NEAR(out.right[i], std::clamp(CatmullRom(inR, i - 1 - delayR[i]), -1.0, 1.0), 1e-10) << i;
        ASSERT_TRUE(delayL[i] >= 213 && delayL[i] <= 587);
        swingL = std::max(swingL, std::fabs(delayL[i] - 400));
        apart = std::max(apart, std::fabs(delayL[i] - delayR[i]));
    }
    EXPECT_GT(swingL, 30);  // the test saw real flutter...
    EXPECT_GT(apart, 1);    // ...and two different curves
}

TEST(SignalPathTest, LoudInputIsClippedNeverWrapped) {
    EffectRig rig(44100);
    rig.SetSlider(kFlutterDepthSlider, 0);
    rig.SetSlider(kNoiseVolumeSlider, 0);
    const StereoSignal out = rig.Run(1000, [](long i) { return Frame(2.0, i % 2 ? -2.0 : -1e300); });
    for (long i = 401; i < 1000; ++i) {
        ASSERT_EQ(out.left[i], 1.0);
        ASSERT_EQ(out.right[i], -1.0);
    }
}

// Non-numbers and overflowing inputs never reach the output or the state.
TEST(SignalPathTest, NonFiniteInputsGiveFiniteOutputAndState) {
    const double inf = std::numeric_limits<double>::infinity();
    const double specials[] = {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e308, -1e308, 0.3};
    EffectRig rig(44100);
    const StereoSignal out = rig.Run(44100, [&](long i) { return Frame(specials[i % 6], specials[(i / 7) % 6]); });
    for (long i = 0; i < 44100; ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::fabs(out.left[i]) <= 1) << i;
        ASSERT_TRUE(std::isfinite(out.right[i]) && std::fabs(out.right[i]) <= 1) << i;
    }
    const EffectVariables& v = rig.effect->v;
    for (double x : {v.envelopeDb.load(), v.noiseGate.load(), v.presenceSeconds, v.delayReadL, v.delayReadR,
                     v.fixedStageL.s1, v.rotatingStageR.s1})
        EXPECT_TRUE(std::isfinite(x));
    EXPECT_TRUE(v.envelopeDb <= 0 && v.envelopeDb >= -144);
    // A quiet stretch afterwards sounds again.
    const StereoSignal after = rig.Run(2000, [](long) { return Frame(0.25, 0.25); });
    EXPECT_NEAR(after.left[1999], 0.25, 0.2);
}

// Without a host the sample rate is 0: the platter stands still, the rumble
// and the flutter are silent, and the section still runs.
TEST(SignalPathTest, NoHostRunsWithAFrozenPlatter) {
    TMorvaEffect effect(3);
    effect.Reset();
    effect.InitAndSlider();
    effect.OnBlock();
    for (long i = 0; i < 5000; ++i) {
        effect.spl[0] = 0.5 * std::sin(i * 0.05);
        effect.spl[1] = -0.2;
        effect.OnSample();
        ASSERT_TRUE(std::isfinite(effect.spl[0]) && std::fabs(effect.spl[0]) <= 1);
        ASSERT_TRUE(std::isfinite(effect.spl[1]) && std::fabs(effect.spl[1]) <= 1);
    }
    const EffectVariables& v = effect.v;
    EXPECT_EQ(v.inverseSampleRate, 0);
    EXPECT_EQ(v.rotationPhase, 0);
    EXPECT_EQ(v.rumbleG, 0);
    EXPECT_EQ(v.fixedStageL.s1, 0);
    EXPECT_EQ(v.rotatingStageR.s1, 0);
    EXPECT_EQ(v.flutterStep, 0);
    EXPECT_EQ(v.flutterL, 0);
    EXPECT_GT(v.popDecayL, 0);  // an infinite start chance: pops do start
}

namespace {

class GateTest : public ::testing::TestWithParam<float> {};

}  // namespace

// Loud for 1.5 s, then silent: the follower falls 23.04 dB per second, and
// once it is below -96 dB the gate closes linearly over about 3.1 s; then the
// output is exactly silent. One sample above 1e-6 opens the gate at once.
TEST_P(GateTest, NoiseFadesOnceTheFollowerIsQuietAndReturnsAtOnce) {
    const float rate = GetParam();
    EffectRig rig(rate);
    const long loud = static_cast<long>(1.5 * rate);
    const long frames = static_cast<long>(9.4 * rate);
    long below = -1, closed = -1;
    double lastGate = 1;
    bool openUntilBelow = true, linear = true;
    const StereoSignal out = rig.Run(
        frames, [&](long i) { return Frame(i < loud ? 0.5 : 0, i < loud ? 0.5 : 0); },
        [&](long i) {
            const double gate = rig.effect->v.noiseGate;
            if (below < 0) {
                openUntilBelow = openUntilBelow && gate == 1;
                if (i >= loud && rig.effect->v.envelopeDb < -96) below = i;
            } else if (closed < 0) {
                linear = linear && gate < lastGate;
                if (gate == 0) closed = i;
            }
            lastGate = gate;
        });
    ASSERT_GT(below, 0);
    ASSERT_GT(closed, 0);
    EXPECT_TRUE(openUntilBelow);
    EXPECT_TRUE(linear);
    EXPECT_NEAR((below - loud) / rate, 90 / 23.04, 0.01);
    EXPECT_NEAR((closed - below) / rate, 3.1, 0.01);
    EXPECT_GT(Rms(out.left, loud + rate, loud + 2 * rate), 1e-3);  // full noise while the gate is open
    for (long i = closed + 600; i < frames; ++i) ASSERT_EQ(out.left[i] + out.right[i], 0) << i;

    rig.Run(1, [](long) { return Frame(2e-6, 0); });
    EXPECT_EQ(rig.effect->v.noiseGate, 1);
    const StereoSignal back = rig.RunSilence(1000);
    EXPECT_GT(Rms(back.left, 400, 1000), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Rates, GateTest, ::testing::Values(44100.0f, 48000.0f),
                         [](const ::testing::TestParamInfo<float>& info) { return RateName(info.param); });

// The gate's clock counts processed audio, so an offline render closes the
// gate on the same frame whatever the host's block size.
TEST(GateTest, BlockSizeDoesNotMoveTheGate) {
    const auto render = [](long blockSize) {
        EffectRig rig(22050, 11);
        return rig
            .Run(
                22050 * 9, [](long i) { return Frame(i < 26000 ? 0.3 : 0, 0); }, [](long) {}, blockSize)
            .left;
    };
    const std::vector<double> reference = render(64);
    EXPECT_EQ(reference.back(), 0);  // the gate did close
    EXPECT_EQ(render(1), reference);
    EXPECT_EQ(render(4096), reference);
}

// The audio path against its exact evaluation (tests/effect/ExactModel.h)
// over a minute of audio per case, through the bridge a host calls: music,
// quiet music, long silences that close the gate, subnormal and clipping
// stretches, block sizes from 1 to 4096 and slider automation. Double output
// stays within 1e-9 of the model, float output within 1e-6 of the model's
// rounded to float; so the gate's timing and the 401-frame latency are the
// model's too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/DenormalGuard.h"
#include "tests/effect/CaseNames.h"
#include "tests/effect/EffectRig.h"
#include "tests/effect/ExactModel.h"

namespace {

constexpr std::uint32_t kSeed = 7;
constexpr double kSeconds = 60;
constexpr double kDoubleTolerance = 1e-9;
constexpr double kFloatTolerance = 1e-6;

// Block sizes in turn, the smallest and largest a host may use among them.
constexpr long kBlockSizes[] = {1, 512, 4096, 3, 64, 1000, 2, 17, 4095, 256, 1, 1, 777};

struct AccuracyCase {
    float sampleRate;
    double speed;
    bool linked;
};

std::string CaseName(const ::testing::TestParamInfo<AccuracyCase>& info) {
    return RateName(info.param.sampleRate) + "_" + SpeedName(info.param.speed) +
           (info.param.linked ? "_linked" : "_unlinked");
}

// The programme at `seconds`: music, silence long enough for the gate to
// close, subnormal input, overdriven input that clips, then quiet music on
// the left (-110 dB) whose every sample opens the gate while the follower
// falls below -96 dB (at 30.17 s). A burst of music and silence follow in
// that same second, so the gate starts closing at once: the quiet frames
// alone marked the second quiet.
constexpr double kQuietMusic = 3e-6;
double Programme(double seconds, long frame, double tiny, int channel) {
    const double music = 0.5 * std::sin(frame * 0.0314 + channel) + 0.3 * std::sin(frame * 0.00731);
    if (seconds < 10) return music;
    if (seconds < 22) return 0;
    if (seconds < 23) return tiny;
    if (seconds < 26) return 2.5 * music;
    if (seconds < 30.5) return channel ? music : std::copysign(kQuietMusic, music);
    if (seconds < 30.6) return music;
    if (seconds < 45) return channel ? music : 0;
    return music * (0.75 + 0.25 * std::sin(frame * 0.0001));
}

// The sliders a host automates during the case: depth swept block by block,
// the volume, the gate switched off and on, a spell at the other speed and
// the other link setting, and one between the two speeds (which holds).
ExactSliders Automation(const AccuracyCase& c, double seconds) {
    ExactSliders s;
    s.speed = c.speed;
    s.linked = c.linked ? 1 : 0;
    s.depth = 350 + 300 * std::sin(seconds * 0.9);
    s.volume = seconds < 30 ? 1 : 0.5 + seconds / 20;
    s.gate = seconds >= 33 && seconds < 37 ? 0 : 1;
    if (seconds >= 40 && seconds < 42) s.speed = 1 - c.speed;
    if (seconds >= 42 && seconds < 43) s.speed = 0.5;
    if (seconds >= 50 && seconds < 52) s.linked = 1 - s.linked;
    return s;
}

void SetSliders(TMorvaEffect& effect, const ExactSliders& s) {
    effect.sharedSliders.Set(kSpeedSlider, s.speed);
    effect.sharedSliders.Set(kFlutterLinkSlider, s.linked);
    effect.sharedSliders.Set(kFlutterDepthSlider, s.depth);
    effect.sharedSliders.Set(kNoiseVolumeSlider, s.volume);
    effect.sharedSliders.Set(kGateSlider, s.gate);
}

class AccuracyTest : public ::testing::TestWithParam<AccuracyCase> {
protected:
    // Runs the case through the bridge for `Sample` and through the model;
    // returns the largest difference, and counts frames the gate was shut.
    template <typename Sample>
    double LargestDifference(long& shutFrames) {
        const AccuracyCase c = GetParam();
        EffectRig rig(c.sampleRate, kSeed);
        ExactModel model(kSeed, c.sampleRate);
        const double tiny = sizeof(Sample) == sizeof(float) ? 1e-40 : 1e-310;
        const long frames = static_cast<long>(kSeconds * c.sampleRate);
        std::vector<Sample> inL, inR, outL, outR;
        double largest = 0;
        shutFrames = 0;
        long frame = 0;
        for (std::size_t b = 0; frame < frames; ++b) {
            const long block = std::min(kBlockSizes[b % std::size(kBlockSizes)], frames - frame);
            const ExactSliders sliders = Automation(c, frame / c.sampleRate);
            inL.resize(block);
            inR.resize(block);
            outL.resize(block);
            outR.resize(block);
            for (long i = 0; i < block; ++i) {
                const double seconds = (frame + i) / c.sampleRate;
                inL[i] = static_cast<Sample>(Programme(seconds, frame + i, tiny, 0));
                inR[i] = static_cast<Sample>(Programme(seconds, frame + i, tiny, 1));
            }
            SetSliders(*rig.effect, sliders);
            Sample* in[2] = {inL.data(), inR.data()};
            Sample* out[2] = {outL.data(), outR.data()};
            if constexpr (sizeof(Sample) == sizeof(float))
                rig.effect->ProcessReplacing(in, out, static_cast<std::int32_t>(block));
            else
                rig.effect->ProcessDoubleReplacing(in, out, static_cast<std::int32_t>(block));

            // The model runs in the arithmetic mode the bridge sets.
            const DenormalGuard sameMode;
            model.StartBlock(sliders);
            for (long i = 0; i < block; ++i) {
                double l = inL[i], r = inR[i];
                model.Frame(l, r);
                largest = std::max({largest, std::fabs(static_cast<double>(static_cast<Sample>(l) - outL[i])),
                                    std::fabs(static_cast<double>(static_cast<Sample>(r) - outR[i]))});
                if (model.Gate() == 0) ++shutFrames;
            }
            frame += block;
        }
        return largest;
    }
};

}  // namespace

TEST_P(AccuracyTest, DoublePathFollowsTheExactEvaluation) {
    long shut = 0;
    EXPECT_LE(LargestDifference<double>(shut), kDoubleTolerance);
    EXPECT_GT(shut, GetParam().sampleRate);  // the gate did close for a while
}

TEST_P(AccuracyTest, FloatPathFollowsTheExactEvaluation) {
    long shut = 0;
    EXPECT_LE(LargestDifference<float>(shut), kFloatTolerance);
    EXPECT_GT(shut, GetParam().sampleRate);
}

INSTANTIATE_TEST_SUITE_P(
    RatesSpeedsLinks, AccuracyTest,
    ::testing::Values(AccuracyCase{44100, kSpeed33Rpm, true}, AccuracyCase{44100, kSpeed33Rpm, false},
                      AccuracyCase{44100, kSpeed45Rpm, true}, AccuracyCase{44100, kSpeed45Rpm, false},
                      AccuracyCase{48000, kSpeed33Rpm, true}, AccuracyCase{48000, kSpeed33Rpm, false},
                      AccuracyCase{48000, kSpeed45Rpm, true}, AccuracyCase{48000, kSpeed45Rpm, false},
                      AccuracyCase{96000, kSpeed33Rpm, true}, AccuracyCase{96000, kSpeed33Rpm, false},
                      AccuracyCase{96000, kSpeed45Rpm, true}, AccuracyCase{96000, kSpeed45Rpm, false}),
    CaseName);

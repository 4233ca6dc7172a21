// The platter's sine over runs: close to the library's sine of the angle
// over long stretches, the same bits however the frames are split, anchored
// afresh when the angle or the step is moved, and defined for steps no
// table serves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "effect/PlatterSine.h"
#include "effect/StepRotations.h"
#include "effect/Tuning.h"
#include "tests/effect/Numbers.h"

namespace {

// The step the block section sets for a speed at a sample rate.
double StepOf(const SpeedTuning& speed, double sampleRate) { return speed.turnsPerSecond * kTwoPi * (1 / sampleRate); }

struct SpeedCase {
    const char* name;
    double sampleRate, step;
};
const SpeedCase kSpeeds[] = {{"33 rpm at 44.1 kHz", 44100, StepOf(kAt33Rpm, 44100)},
                             {"45 rpm at 44.1 kHz", 44100, StepOf(kAt45Rpm, 44100)},
                             {"33 rpm at 96 kHz", 96000, StepOf(kAt33Rpm, 96000)},
                             {"45 rpm at 96 kHz", 96000, StepOf(kAt45Rpm, 96000)}};

// Run sizes on both sides of the table's length and of the anchor span.
constexpr std::int32_t kLength = StepRotations::kLength, kSpan = PlatterSine::kAnchorEvery;
const std::int32_t kRunSizes[] = {1,         kLength - 1, kLength,   kLength + 1, 2 * kLength - 1, 3,
                                  kSpan - 1, kSpan,       kSpan + 1, 37,          5 * kLength + 9};

// An hour of frames: each frame's sine within 1e-13 of the library's sine of
// its angle (the angle before the run plus its steps), the angle below 2 pi
// and, summed exactly, still on the true one. Every 16th round of run sizes
// is checked frame by frame; the rest only runs.
TEST(PlatterSineTest, FollowsTheAngleForAnHour) {
    constexpr double kHourSeconds = 3600;
    std::vector<double> sines(kSpan + 1);
    for (const SpeedCase c : kSpeeds) {
        const auto frames = static_cast<long long>(kHourSeconds * c.sampleRate);
        PlatterSine platter;
        const double start = 1.25;
        double angle = start, worst = 0;
        long long done = 0;
        for (long long round = 0; done < frames; ++round) {
            for (const std::int32_t size : kRunSizes) {
                const double before = angle;
                platter.Run(angle, c.step, sines.data(), size);
                ASSERT_TRUE(angle >= 0 && angle < kTwoPi) << c.name << " frame " << done;
                if (round % 16 == 0)
                    for (std::int32_t i = 0; i < size; ++i)
                        worst = std::max(worst, std::fabs(sines[i] - std::sin(before + i * c.step)));
                done += size;
            }
        }
        EXPECT_LT(worst, 1e-13) << c.name;
        const long double turned = start + static_cast<long double>(done) * c.step;
        const long double trueAngle = std::fmod(turned, static_cast<long double>(kTwoPi));
        EXPECT_NEAR(angle, static_cast<double>(trueAngle), 1e-9) << c.name << " after " << done << " frames";
    }
}

// The same frames in one run, one by one, in runs of the table's length and
// in random runs: the same sines and the same angle, bit for bit.
TEST(PlatterSineTest, SplittingTheFramesChangesNoBit) {
    constexpr std::int32_t kFrames = 3 * kSpan + 300;
    std::mt19937 generator(7);
    std::uniform_int_distribution<std::int32_t> randomSize(1, 300);
    for (const SpeedCase c : kSpeeds) {
        std::vector<double> whole(kFrames);
        PlatterSine platter;
        double wholeAngle = 0.5;
        platter.Run(wholeAngle, c.step, whole.data(), kFrames);
        for (const int split : {1, 2, 3}) {
            PlatterSine parts;
            double angle = 0.5;
            std::vector<double> sines(kFrames);
            for (std::int32_t done = 0; done < kFrames;) {
                const std::int32_t size = std::min(kFrames - done, split == 1   ? 1
                                                                   : split == 2 ? kLength
                                                                                : randomSize(generator));
                parts.Run(angle, c.step, sines.data() + done, size);
                done += size;
            }
            EXPECT_EQ(Bits(angle), Bits(wholeAngle)) << c.name << " split " << split;
            for (std::int32_t i = 0; i < kFrames; ++i)
                ASSERT_EQ(Bits(sines[i]), Bits(whole[i])) << c.name << " split " << split << " frame " << i;
        }
    }
}

// A moved angle (a test or a restored state), a new step (a speed change),
// or a non-finite angle (taken as 0): the next sine is the library's sine of
// the angle, and the frames after it follow the new step.
TEST(PlatterSineTest, AMovedAngleOrStepAnchorsAtOnce) {
    struct MoveCase {
        const char* name;
        bool movesAngle;
        double angle, step;
    };
    const double slow = StepOf(kAt33Rpm, 44100), fast = StepOf(kAt45Rpm, 48000);
    for (const MoveCase c : {MoveCase{"moved angle", true, 2.5, slow}, MoveCase{"new step", false, 0, fast},
                             MoveCase{"both", true, 6.2831, fast}, MoveCase{"infinite angle", true, kInf, slow},
                             MoveCase{"NaN angle", true, kNaN, slow}}) {
        PlatterSine platter;
        std::vector<double> sines(kSpan);
        double angle = 1;
        platter.Run(angle, slow, sines.data(), 1000);
        if (c.movesAngle) angle = c.angle;
        const double from = std::isfinite(angle) ? angle : 0;
        platter.Run(angle, c.step, sines.data(), 300);
        EXPECT_EQ(sines[0], std::sin(from)) << c.name;
        for (std::int32_t i = 1; i < 300; ++i)
            ASSERT_NEAR(sines[i], std::sin(from + i * c.step), 1e-13) << c.name << " frame " << i;
        EXPECT_TRUE(angle >= 0 && angle < kTwoPi) << c.name;
    }
}

// Steps no table serves (not finite, negative, or more than a turn between
// anchors): each frame is the library's sine of its angle, the angle stays
// finite, and the next sane step anchors afresh.
TEST(PlatterSineTest, StepsNoTableServesTakeTheLibrarySine) {
    for (const double step : {kNaN, kInf, -kInf, 1e300, -0.001, 2 * PlatterSine::kLargestStep}) {
        PlatterSine platter;
        double angle = 3, sine = 0;
        for (int i = 0; i < 500; ++i) {
            const double before = angle;
            platter.Run(angle, step, &sine, 1);
            ASSERT_EQ(Bits(sine), Bits(std::sin(before))) << step << " frame " << i;
            ASSERT_TRUE(std::isfinite(angle)) << step << " frame " << i;
        }
        const double before = angle;
        platter.Run(angle, StepOf(kAt33Rpm, 44100), &sine, 1);
        EXPECT_EQ(Bits(sine), Bits(std::sin(before))) << step;
    }
}

}  // namespace

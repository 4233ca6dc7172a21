// The bypass's crossfade: a straight line from the effect's output to the
// delayed input and back, over the fade's length, never a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "vst3plugin/BypassDelay.h"

namespace {

constexpr std::int32_t kDelay = 5;
constexpr std::int32_t kFade = 8;
constexpr std::int32_t kFrames = 32;

// The output of one block: the effect's output a constant `wet`, the input
// silence (so the delayed input is 0), bypass switched at the block start.
std::vector<float> SwitchAndRun(BypassDelay& bypass, bool bypassed, float wet) {
    std::vector<float> silence(kFrames, 0.0f);
    std::vector<float> left(kFrames, wet), right(kFrames, wet);
    float* inputs[] = {silence.data(), silence.data()};
    float* outputs[] = {left.data(), right.data()};
    bypass.setBypassed(bypassed);
    bypass.capture(inputs, kFrames);
    bypass.mix(outputs, kFrames);
    EXPECT_EQ(left, right);
    return left;
}

TEST(BypassDelayTest, FadesInAStraightLineBothWays) {
    BypassDelay bypass;
    bypass.prepare(kDelay, kFrames, kFade);
    const std::vector<float> into = SwitchAndRun(bypass, true, 1.0f);
    for (std::int32_t i = 0; i < kFrames; ++i) {
        const float expected = i + 1 >= kFade ? 0.0f : 1.0f - static_cast<float>(i + 1) / kFade;
        EXPECT_NEAR(into[static_cast<std::size_t>(i)], expected, 1e-6) << i;
    }
    const std::vector<float> back = SwitchAndRun(bypass, false, 1.0f);
    for (std::int32_t i = 0; i < kFrames; ++i) {
        const float expected = i + 1 >= kFade ? 1.0f : static_cast<float>(i + 1) / kFade;
        EXPECT_NEAR(back[static_cast<std::size_t>(i)], expected, 1e-6) << i;
    }
}

TEST(BypassDelayTest, DelaysByItsLengthAcrossBlocksAndTurnsNonNumbersIntoSilence) {
    BypassDelay bypass;
    bypass.prepare(kDelay, kFrames, kFade);
    bypass.setBypassed(true);
    bypass.reset();  // ends the fade: bypassed from the first frame
    std::vector<float> input(kFrames);
    for (std::int32_t i = 0; i < kFrames; ++i) input[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    input[3] = std::numeric_limits<float>::quiet_NaN();
    // In place, in blocks of 3 frames.
    std::vector<float> left = input, right = input;
    for (std::int32_t at = 0; at < kFrames; at += 3) {
        const std::int32_t n = std::min(3, kFrames - at);
        float* channels[] = {left.data() + at, right.data() + at};
        bypass.capture(channels, n);
        bypass.mix(channels, n);
    }
    for (std::int32_t i = 0; i < kFrames; ++i) {
        const float expected = i < kDelay || i - kDelay == 3 ? 0.0f : input[static_cast<std::size_t>(i - kDelay)];
        EXPECT_EQ(left[static_cast<std::size_t>(i)], expected) << i;
    }
}

}  // namespace

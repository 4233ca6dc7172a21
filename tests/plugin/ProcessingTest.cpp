/*
 * Sends a hosted instance process calls at the edges: zero and negative frame counts, null buffer
 * arrays and null channel pointers, processing before start, and a stream of NaN, infinities, a
 * denormal and out-of-range samples. Output must stay finite and within -1 to 1.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "tests/plugin/PluginFixture.h"

using ProcessingTest = PluginTest;

TEST_F(ProcessingTest, ZeroFramesAndNullBuffersAreSafe) {
    auto plugin = Instance();
    plugin->start(44100, 512);
    float sample = 0.5f;
    // Both channels point at one sample, so any write during the zero or negative calls would
    // change it.
    float* channels[2] = {&sample, &sample};
    plugin->process(channels, channels, 0);
    plugin->process(channels, channels, -3);
    EXPECT_EQ(sample, 0.5f);
    plugin->process(nullptr, nullptr, 64);
    float* holes[2] = {nullptr, nullptr};
    plugin->process(holes, holes, 64);
    plugin->processDouble(nullptr, nullptr, 64);
}

TEST_F(ProcessingTest, ProcessingBeforeOpenIsDefined) {
    // No start call comes before this process call.
    auto plugin = Instance();
    std::vector<float> left(256, 0.25f), right(256, -0.25f);
    plugin->processStereo(left, right);
    for (float s : left) ASSERT_TRUE(std::isfinite(s));
}

TEST_F(ProcessingTest, OutputIsAlwaysFiniteAndClipped) {
    auto plugin = Instance();
    plugin->start(44100, 512);
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              1e-40f,
                              3.0f,
                              -3.0f,
                              0.0f};
    std::vector<float> left, right;
    // The 4096 frames cycle through the seven values. The right channel is offset by 3, so each
    // frame pairs two different specials.
    for (int i = 0; i < 4096; ++i) {
        left.push_back(specials[i % 7]);
        right.push_back(specials[(i + 3) % 7]);
    }
    plugin->processStereo(left, right);
    for (std::size_t i = 0; i < left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(left[i]) && std::fabs(left[i]) <= 1.0f) << i;
        ASSERT_TRUE(std::isfinite(right[i]) && std::fabs(right[i]) <= 1.0f) << i;
    }
}

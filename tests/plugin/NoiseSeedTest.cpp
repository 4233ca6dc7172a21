// The noise seed request of vst/SpindrelExtensions.h, through the built
// binary: a seed fixes the surface noise, and a running instance refuses it.
#include <vector>

#include "tests/plugin/PluginFixture.h"
#include "vst/SpindrelExtensions.h"

namespace {

constexpr int kBlock = 512;
constexpr int kBlocks = 40;
constexpr VstInt32 kDepthParameter = 2;
constexpr VstInt32 kGateParameter = 4;

class NoiseSeed : public PluginTest {
protected:
    // An instance that has not been resumed yet. Its gate is off so that the
    // noise sounds on silence, and without flutter the output is the noise
    // alone, delayed.
    std::unique_ptr<HostedPlugin> Suspended() {
        auto plugin = Instance();
        if (!plugin) return plugin;
        plugin->setParameter(kGateParameter, 0.0f);
        plugin->setParameter(kDepthParameter, 0.0f);
        return plugin;
    }

    static VstIntPtr Seed(HostedPlugin& plugin, VstIntPtr seed) {
        return plugin.dispatch(effVendorSpecific, kSpindrelNoiseSeedTag, seed);
    }

    // The left output for silence in, block after block.
    static std::vector<float> Noise(HostedPlugin& plugin, int blocks = kBlocks) {
        std::vector<float> noise;
        for (int b = 0; b < blocks; ++b) {
            std::vector<float> left(kBlock), right(kBlock);
            plugin.processStereo(left, right);
            noise.insert(noise.end(), left.begin(), left.end());
        }
        return noise;
    }
};

}  // namespace

TEST_F(NoiseSeed, TheSeedAloneDecidesTheNoise) {
    // Each instance starts from a seed of its own; a requested one replaces it.
    auto a = Suspended(), b = Suspended(), c = Suspended();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(Seed(*a, 7), 1);
    EXPECT_EQ(Seed(*b, 7), 1);
    EXPECT_EQ(Seed(*c, 8), 1);
    for (HostedPlugin* plugin : {a.get(), b.get(), c.get()}) plugin->start(44100, kBlock);
    const std::vector<float> first = Noise(*a);
    EXPECT_EQ(first, Noise(*b));
    EXPECT_NE(first, Noise(*c));
    EXPECT_NE(first, std::vector<float>(first.size(), 0.0f));
}

TEST_F(NoiseSeed, OnlyASuspendedInstanceTakesIt) {
    auto running = Suspended(), twin = Suspended(), fresh = Suspended();
    ASSERT_TRUE(running && twin && fresh);
    for (HostedPlugin* plugin : {running.get(), twin.get()}) {
        EXPECT_EQ(Seed(*plugin, 5), 1);
        plugin->start(44100, kBlock);
        Noise(*plugin, 2);
    }
    // Refused while running, and the noise goes on as if never asked.
    EXPECT_EQ(Seed(*running, 9), 0);
    EXPECT_EQ(Noise(*running), Noise(*twin));

    // Suspended, it takes the seed, and sounds from the resume on as a new
    // instance with that seed does.
    running->suspend();
    EXPECT_EQ(Seed(*running, 9), 1);
    running->resume();
    EXPECT_EQ(Seed(*fresh, 9), 1);
    fresh->start(44100, kBlock);
    EXPECT_EQ(Noise(*running), Noise(*fresh));
}

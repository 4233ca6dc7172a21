// The sound through the built plug-in, driven as a DAW drives it: the plain
// delay, both audio paths, hostile samples and offline rendering.
#include <xmmintrin.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/plugin/PluginFixture.h"

namespace {

constexpr VstInt32 kSpeed = ParameterOf(kSpeedSlider);
constexpr VstInt32 kDepth = ParameterOf(kFlutterDepthSlider);
constexpr VstInt32 kNoise = ParameterOf(kNoiseVolumeSlider);

template <typename Sample>
struct Stereo {
    std::vector<Sample> left, right;
    explicit Stereo(std::size_t frames) : left(frames), right(frames) {}
};

template <typename Sample>
void Process(HostedPlugin& plugin, Stereo<Sample>& buffer, std::size_t blockSize) {
    for (std::size_t at = 0; at < buffer.left.size(); at += blockSize) {
        const auto frames = static_cast<VstInt32>(std::min(blockSize, buffer.left.size() - at));
        Sample* channels[2] = {buffer.left.data() + at, buffer.right.data() + at};
        if constexpr (sizeof(Sample) == sizeof(float))
            plugin.process(channels, channels, frames);
        else
            plugin.processDouble(channels, channels, frames);
    }
}

class SoundTest : public PluginTest {
protected:
    // Started at 44.1 kHz with neither flutter nor noise: a plain delay.
    std::unique_ptr<HostedPlugin> PlainDelay() {
        auto plugin = Instance();
        plugin->start(44100, 512);
        plugin->setParameter(kDepth, 0);
        plugin->setParameter(kNoise, 0);
        return plugin;
    }

    template <typename Sample>
    void ExpectImpulseAfter401() {
        auto plugin = PlainDelay();
        Stereo<Sample> buffer(4000);
        buffer.left[1000] = 1;
        buffer.right[2000] = -0.5;
        Process(*plugin, buffer, 256);
        for (std::size_t i = 0; i < buffer.left.size(); ++i) {
            ASSERT_EQ(buffer.left[i], i == 1401 ? 1 : 0) << i;
            ASSERT_EQ(buffer.right[i], i == 2401 ? -0.5 : 0) << i;
        }
    }

    template <typename Sample>
    void ExpectTameOutput(const std::vector<Sample>& specials, bool plain) {
        auto plugin = plain ? PlainDelay() : Instance();
        if (!plain) plugin->start(44100, 512);
        Stereo<Sample> buffer(8192);
        for (std::size_t i = 0; i < buffer.left.size(); ++i) {
            buffer.left[i] = specials[i % specials.size()];
            buffer.right[i] = specials[(i / 5) % specials.size()];
        }
        const unsigned hostMode = _mm_getcsr();
        Process(*plugin, buffer, 512);
        EXPECT_EQ(_mm_getcsr(), hostMode);  // the flush-to-zero mode is the plug-in's own business
        for (std::size_t i = 0; i < buffer.left.size(); ++i) {
            for (const Sample s : {buffer.left[i], buffer.right[i]}) {
                ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1) << i;
                ASSERT_NE(std::fpclassify(s), FP_SUBNORMAL) << i;
            }
        }
    }
};

}  // namespace

TEST_F(SoundTest, ImpulseReturns401FramesLaterOnBothPaths) {
    ExpectImpulseAfter401<float>();
    ExpectImpulseAfter401<double>();
}

TEST_F(SoundTest, LoudInputIsClippedToFullScale) {
    auto plugin = PlainDelay();
    Stereo<float> buffer(1000);
    for (std::size_t i = 0; i < buffer.left.size(); ++i) {
        buffer.left[i] = 2;
        buffer.right[i] = -2;
    }
    Process(*plugin, buffer, 1000);
    EXPECT_EQ(buffer.left[500], 1);
    EXPECT_EQ(buffer.right[999], -1);
}

// Non-numbers, infinities, the largest and the subnormal numbers never reach
// the output as anything but a finite, normal sample within full scale, with
// noise and without.
TEST_F(SoundTest, HostileSamplesGiveTameOutputOnBothPaths) {
    const float fInf = std::numeric_limits<float>::infinity();
    const double dInf = std::numeric_limits<double>::infinity();
    const std::vector<float> floats = {
        std::numeric_limits<float>::quiet_NaN(), fInf, -fInf, 3e38f, -3e38f, 1e-40f, -1e-45f, 0.5f};
    const std::vector<double> doubles = {
        std::numeric_limits<double>::quiet_NaN(), dInf, -dInf, 1e308, -1e308, 1e-40, -1e-310, 5e-324, 0.5};
    for (const bool plain : {false, true}) {
        ExpectTameOutput(floats, plain);
        ExpectTameOutput(doubles, plain);
    }
}

// With no noise the effect is deterministic, so two instances, one on each
// path, agree to float precision, flutter included.
TEST_F(SoundTest, FloatAndDoublePathsAgree) {
    auto single = Instance();
    auto wide = Instance();
    single->start(44100, 512);
    wide->start(44100, 512);
    for (HostedPlugin* plugin : {single.get(), wide.get()}) {
        plugin->setParameter(kNoise, 0);
        plugin->setParameter(kSpeed, 1);
    }
    const std::size_t frames = 3 * 44100;
    Stereo<float> a(frames);
    Stereo<double> b(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        a.left[i] = static_cast<float>(0.6 * std::sin(i * 0.03));
        a.right[i] = static_cast<float>(0.4 * std::sin(i * 0.007));
        b.left[i] = a.left[i];
        b.right[i] = a.right[i];
    }
    Process(*single, a, 512);
    Process(*wide, b, 333);
    for (std::size_t i = 0; i < frames; ++i) {
        ASSERT_NEAR(a.left[i], b.left[i], 1e-6) << i;
        ASSERT_NEAR(a.right[i], b.right[i], 1e-6) << i;
    }
}

// The gate's clock counts processed frames: an offline render at any block
// size goes silent on the same frame.
TEST_F(SoundTest, GateClosesOnTheSameFrameWhateverTheBlockSize) {
    const auto lastSound = [this](std::size_t blockSize) {
        auto plugin = Instance();
        plugin->start(22050, static_cast<VstInt32>(blockSize));
        Stereo<float> buffer(22050 * 9);
        for (std::size_t i = 0; i < 26000; ++i) buffer.left[i] = buffer.right[i] = 0.3f;
        Process(*plugin, buffer, blockSize);
        std::size_t last = 0;
        for (std::size_t i = 0; i < buffer.left.size(); ++i)
            if (buffer.left[i] != 0 || buffer.right[i] != 0) last = i;
        return last;
    };
    const std::size_t reference = lastSound(4096);
    EXPECT_GT(reference, 22050u * 7);
    EXPECT_LT(reference, 22050u * 9 - 1000);
    EXPECT_EQ(lastSound(32), reference);
    EXPECT_EQ(lastSound(1000), reference);
}

// A host that reports a sample rate of 0 and no time information still gets
// finite, clipped audio.
TEST_F(SoundTest, SampleRateZeroStillRuns) {
    HostSettings settings;
    settings.provideTimeInfo = false;
    auto plugin = Instance(settings);
    plugin->dispatch(effOpen);
    plugin->dispatch(effSetSampleRate, 0, 0, nullptr, 0.0f);
    plugin->resume();
    Stereo<float> buffer(4096);
    for (std::size_t i = 0; i < buffer.left.size(); ++i) buffer.left[i] = buffer.right[i] = std::sin(i * 0.1f);
    Process(*plugin, buffer, 512);
    for (std::size_t i = 0; i < buffer.left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(buffer.left[i]) && std::fabs(buffer.left[i]) <= 1) << i;
        ASSERT_TRUE(std::isfinite(buffer.right[i]) && std::fabs(buffer.right[i]) <= 1) << i;
    }
}

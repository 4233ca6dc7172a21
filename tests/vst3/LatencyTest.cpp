// The latency a host compensates, from the processor's creation on through
// setup, activation and processing, and the tail a host lets ring out.
#include <cmath>

#include "tests/vst3/Audio.h"
#include "tests/vst3/Vst3Fixture.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

class LatencyTest : public Vst3Test {};

}  // namespace

TEST_F(LatencyTest, Is401FromCreationThroughEveryStepAndRestart) {
    // Before initialize, as hosts that ask early see it.
    const auto fresh = Module().create<IAudioProcessor>(kProcessorCid);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getLatencySamples(), kLatency);

    for (const double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        const auto plugin = Plugin();
        ASSERT_TRUE(plugin);
        IAudioProcessor& processor = *plugin->processor();
        EXPECT_EQ(processor.getLatencySamples(), kLatency);
        ASSERT_TRUE(plugin->setup(rate, 512));
        EXPECT_EQ(processor.getLatencySamples(), kLatency);
        for (int restart = 0; restart < 2; ++restart) {
            ASSERT_TRUE(plugin->start());
            EXPECT_EQ(processor.getLatencySamples(), kLatency);
            std::vector<float> left(512, 0.5f), right(512, -0.5f);
            float* channels[] = {left.data(), right.data()};
            for (const int32 frames : {0, 1, 512}) {
                ASSERT_EQ(plugin->process(channels, channels, frames), kResultOk);
                EXPECT_EQ(processor.getLatencySamples(), kLatency);
            }
            plugin->stop();
        }
        // Nothing changed, so nothing asks the host to restart.
        for (const HandlerCall& call : plugin->handler().calls())
            EXPECT_NE(call.kind, HandlerCall::Kind::kRestartComponent);
    }
}

TEST_F(LatencyTest, TheTailLastsUntilTheGatedNoiseHasFadedOut) {
    constexpr double kRate = 44100;
    constexpr int32 kBlock = 4096;
    const auto plugin = Plugin();
    ASSERT_TRUE(plugin);
    const uint32 tail = plugin->processor()->getTailSamples();
    EXPECT_GT(tail, kLatency);
    EXPECT_NE(tail, kInfiniteTail);
    ASSERT_TRUE(plugin->begin(kRate, kBlock));

    // Sound, then silence for the tail: by its end the noise has faded out.
    const auto sound = TestSignal<float>(kRate, 1.0);
    Stereo<float> signal(sound.frames() + tail);
    std::copy(sound.left.begin(), sound.left.end(), signal.left.begin());
    std::copy(sound.right.begin(), sound.right.end(), signal.right.begin());
    const Stereo<float> input = signal;
    RenderVst3(*plugin, input, signal, 0, signal.frames(), {kBlock});
    constexpr std::size_t kLastFrames = 1024;
    for (std::size_t i = signal.frames() - kLastFrames; i < signal.frames(); ++i) {
        ASSERT_EQ(signal.left[i], 0.0f) << i;
        ASSERT_EQ(signal.right[i], 0.0f) << i;
    }
}

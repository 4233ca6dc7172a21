// The latency a DAW reads from the AEffect record. Hosts plan their delay
// compensation when they load and resume an instance, before any audio, and
// take a change only through audioMasterIOChanged outside the audio callback:
// so the figure must be final from the moment the instance exists.
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/plugin/PluginFixture.h"

namespace {

constexpr VstInt32 kLatency = 401;
constexpr float kSampleRate = 44100;
constexpr VstInt32 kBlock = 64;
constexpr int kFirstBlocks = 4;
constexpr int kStopStartCycles = 3;

enum class Path { kFloat, kDouble };

template <typename Sample>
void SilentBlock(HostedPlugin& plugin) {
    std::vector<Sample> left(kBlock), right(kBlock);
    Sample* channels[2] = {left.data(), right.data()};
    if constexpr (sizeof(Sample) == sizeof(float))
        plugin.process(channels, channels, kBlock);
    else
        plugin.processDouble(channels, channels, kBlock);
}

// A DAW's life of a loaded instance: open, set up, resume, play, then stop and
// start again a few times; `after` runs after every step with its name.
void LiveThrough(HostedPlugin& plugin, Path path, const std::function<void(const std::string&)>& after) {
    const auto block = [&](const std::string& name) {
        if (path == Path::kFloat)
            SilentBlock<float>(plugin);
        else
            SilentBlock<double>(plugin);
        after(name);
    };
    plugin.dispatch(effOpen);
    after("open");
    plugin.dispatch(effSetSampleRate, 0, 0, nullptr, kSampleRate);
    after("sample rate");
    plugin.dispatch(effSetBlockSize, 0, kBlock);
    after("block size");
    plugin.resume();
    after("resume");
    for (int i = 1; i <= kFirstBlocks; ++i) block("block " + std::to_string(i));
    for (int cycle = 1; cycle <= kStopStartCycles; ++cycle) {
        const std::string tag = " (cycle " + std::to_string(cycle) + ")";
        plugin.suspend();
        after("suspend" + tag);
        plugin.resume();
        after("resume" + tag);
        block("block" + tag);
    }
}

void PrintTo(Path path, std::ostream* out) { *out << (path == Path::kFloat ? "float" : "double"); }

class LatencyTest : public PluginTest, public ::testing::WithParamInterface<Path> {};

}  // namespace

TEST_P(LatencyTest, KnownFromLoadAndSteadyWhilePlayingAndRestarting) {
    auto plugin = Instance();
    ASSERT_TRUE(plugin);
    std::string trace;
    bool alwaysKnown = true;
    const auto note = [&](const std::string& moment) {
        const VstInt32 delay = plugin->effect()->initialDelay;
        trace += "\n  " + moment + ": " + std::to_string(delay);
        alwaysKnown = alwaysKnown && delay == kLatency;
    };
    note("load");
    LiveThrough(*plugin, GetParam(), note);
    EXPECT_TRUE(alwaysKnown) << "initialDelay after each step, " << kLatency << " expected throughout:" << trace;
}

// A host may not resize its buffers or delay lines inside the audio callback,
// nor from a thread of the plug-in's own.
TEST_P(LatencyTest, IoChangedComesOnlyFromTheHostsThreadOutsideProcessing) {
    auto plugin = Instance();
    ASSERT_TRUE(plugin);
    LiveThrough(*plugin, GetParam(), [](const std::string&) {});
    for (const HostCall& call : plugin->receivedCalls()) {
        if (call.opcode != audioMasterIOChanged) continue;
        EXPECT_FALSE(call.duringProcess) << "audioMasterIOChanged from inside a process call";
        EXPECT_EQ(call.thread, std::this_thread::get_id()) << "audioMasterIOChanged from a thread not the host's";
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, LatencyTest, ::testing::Values(Path::kFloat, Path::kDouble),
                         ::testing::PrintToStringParamName());

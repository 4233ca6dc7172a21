// A DAW restores a saved state (undo, a preset, a project recalled) from its
// user-interface thread while its audio thread goes on playing: the sound
// must flow on unbroken, and the restored values must show at once.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/plugin/PluginFixture.h"

namespace {

constexpr float kSampleRate = 44100;
constexpr VstInt32 kBlock = 64;
constexpr VstInt32 kLatency = 401;
constexpr double kAmplitude = 0.5;
constexpr double kFrequency = 441;
const double kSteadyRms = kAmplitude / std::sqrt(2.0);
// Below this share of the steady level a block counts as an interruption; a
// sine period is 100 frames, so a 64-frame block of unbroken sound stays
// within about a tenth of the steady level.
constexpr double kDropout = 0.5;

// The first block wholly past the latency, and how long to play either side
// of the restore: long enough to cover a delay line's worth of frames twice.
constexpr std::size_t kFirstSteadyBlock = (kLatency + kBlock - 1) / kBlock;
constexpr std::size_t kBlocksBeforeRestore = 2 * kFirstSteadyBlock;
constexpr std::size_t kBlocksAfterRestore = 4 * kFirstSteadyBlock;
// Blocks either side of a dropout shown when one occurs.
constexpr std::size_t kContext = 2;

constexpr std::size_t kChunkBytes = 260;

using Parameters = std::array<float, kDefinedSliders>;

Parameters Read(HostedPlugin& plugin) {
    Parameters values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = plugin.getParameter(static_cast<VstInt32>(i));
    return values;
}

void SetWord(std::vector<std::uint8_t>& chunk, std::size_t word, float value) {
    std::memcpy(chunk.data() + word * sizeof value, &value, sizeof value);
}

// Where the restore lands in the audio thread's run. A DAW's audio thread
// idles between callbacks, so a restore mostly falls in such a gap; it can as
// well overlap a callback on another core.
enum class Timing { kBetweenBlocks, kOverRunningBlocks };

// Plays a sine through the instance on an audio thread of its own and keeps
// each block's output level. Held, it waits after kBlocksBeforeRestore blocks
// until told to finish; otherwise it plays block after block without pause.
class Player {
public:
    Player(HostedPlugin& plugin, Timing timing)
        : plugin_(plugin),
          holdAt_(timing == Timing::kBetweenBlocks ? kBlocksBeforeRestore : kNever),
          thread_([this] { play(); }) {}
    // Stops the thread however the test ended.
    ~Player() {
        if (!thread_.joinable()) return;
        stopAt_.store(0, std::memory_order_release);
        released_.store(true, std::memory_order_release);
        thread_.join();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    std::size_t blocksPlayed() const { return played_.load(std::memory_order_acquire); }

    // The handshake: the caller goes on only once this much has been played.
    void awaitBlocks(std::size_t count) const {
        while (blocksPlayed() < count) std::this_thread::yield();
    }

    // Plays `more` blocks beyond those played so far, then stops; answers the
    // RMS of every block played.
    std::vector<double> finishAfter(std::size_t more) {
        stopAt_.store(blocksPlayed() + more, std::memory_order_release);
        released_.store(true, std::memory_order_release);
        thread_.join();
        return levels_;
    }

private:
    static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

    void play() {
        std::vector<float> left(kBlock), right(kBlock);
        float* channels[2] = {left.data(), right.data()};
        const double step = 2 * M_PI * kFrequency / kSampleRate;
        std::size_t frame = 0;
        for (std::size_t block = 0; block < stopAt_.load(std::memory_order_acquire); ++block) {
            for (VstInt32 i = 0; i < kBlock; ++i, ++frame)
                left[i] = right[i] = static_cast<float>(kAmplitude * std::sin(step * static_cast<double>(frame)));
            plugin_.process(channels, channels, kBlock);
            double energy = 0;
            for (VstInt32 i = 0; i < kBlock; ++i) energy += left[i] * left[i] + right[i] * right[i];
            levels_.push_back(std::sqrt(energy / (2 * kBlock)));
            played_.store(block + 1, std::memory_order_release);
            if (block + 1 == holdAt_)
                while (!released_.load(std::memory_order_acquire)) std::this_thread::yield();
        }
    }

    HostedPlugin& plugin_;
    const std::size_t holdAt_;
    std::atomic<std::size_t> played_{0};
    std::atomic<std::size_t> stopAt_{kNever};
    std::atomic<bool> released_{false};
    std::vector<double> levels_;  // the audio thread's alone until it is joined
    std::thread thread_;          // last, so it starts once the rest is ready
};

// A slider changed in the saved state, through its chunk word; for these
// 0..1 sliders the slider value is the parameter value.
struct Edit {
    SliderNumber slider;
    float value;
};

// The state to restore: the instance's own, with these edits.
struct Restore {
    const char* name;
    std::vector<Edit> edits;
};

const Restore kOwnChunk{"OwnChunk", {}};
const Restore kRpm45LinkOff{"Rpm45LinkOff", {{kSpeedSlider, kSpeed45Rpm}, {kFlutterLinkSlider, 0}}};

void PrintTo(const Restore& restore, std::ostream* out) { *out << restore.name; }

void PrintTo(Timing timing, std::ostream* out) {
    *out << (timing == Timing::kBetweenBlocks ? "between blocks" : "over running blocks");
}

class RestoreWhilePlayingTest : public PluginTest, public ::testing::WithParamInterface<std::tuple<Restore, Timing>> {};

std::string CaseName(const ::testing::TestParamInfo<RestoreWhilePlayingTest::ParamType>& info) {
    const Timing timing = std::get<Timing>(info.param);
    return std::string(std::get<Restore>(info.param).name) +
           (timing == Timing::kBetweenBlocks ? "BetweenBlocks" : "OverRunningBlocks");
}

}  // namespace

TEST_P(RestoreWhilePlayingTest, SoundFlowsOnAndRestoredValuesShowAtOnce) {
    const auto& [restore, timing] = GetParam();
    auto plugin = Instance();
    ASSERT_TRUE(plugin);
    plugin->start(kSampleRate, kBlock);
    // A pure delay: neither flutter nor noise, so every block past the
    // latency carries the sine at its full level.
    plugin->setParameter(ParameterOf(kFlutterDepthSlider), 0);
    plugin->setParameter(ParameterOf(kNoiseVolumeSlider), 0);
    auto chunk = plugin->getChunk();
    ASSERT_EQ(chunk.size(), kChunkBytes);
    Parameters expected = Read(*plugin);
    for (const Edit& edit : restore.edits) {
        SetWord(chunk, edit.slider, edit.value);
        expected[ParameterOf(edit.slider)] = edit.value;
    }

    Player player(*plugin, timing);
    player.awaitBlocks(kBlocksBeforeRestore);
    const std::size_t restoreFrom = player.blocksPlayed();
    plugin->setChunk(chunk.data(), static_cast<VstIntPtr>(chunk.size()));
    const Parameters shown = Read(*plugin);
    const auto saved = plugin->getChunk();
    const std::size_t restoreTo = player.blocksPlayed();
    const std::vector<double> levels = player.finishAfter(kBlocksAfterRestore);

    EXPECT_EQ(shown, expected);
    EXPECT_EQ(saved, chunk);
    // The audio thread took the restored state up and left it standing.
    EXPECT_EQ(Read(*plugin), expected);
    EXPECT_EQ(plugin->getChunk(), chunk);

    // A dropout is any steady block below the threshold; the message shows
    // the level around each, for the record of what the restore did.
    std::vector<std::size_t> dropouts;
    for (std::size_t block = kFirstSteadyBlock; block < levels.size(); ++block)
        if (levels[block] < kDropout * kSteadyRms) dropouts.push_back(block);
    std::ostringstream around;
    for (std::size_t block = kFirstSteadyBlock; block < levels.size(); ++block) {
        const auto near = [block](std::size_t other) { return block + kContext >= other && block <= other + kContext; };
        if (std::any_of(dropouts.begin(), dropouts.end(), near))
            around << "\n  block " << block << ": " << levels[block];
    }
    EXPECT_TRUE(dropouts.empty()) << dropouts.size() << " blocks below " << kDropout * kSteadyRms
                                  << " RMS; the restore began after block " << restoreFrom
                                  << " and returned after block " << restoreTo
                                  << "; RMS per block around them:" << around.str();

    for (const HostCall& call : plugin->receivedCalls())
        EXPECT_FALSE(call.opcode == audioMasterIOChanged && call.duringProcess);
}

INSTANTIATE_TEST_SUITE_P(States, RestoreWhilePlayingTest,
                         ::testing::Combine(::testing::Values(kOwnChunk, kRpm45LinkOff),
                                            ::testing::Values(Timing::kBetweenBlocks, Timing::kOverRunningBlocks)),
                         CaseName);

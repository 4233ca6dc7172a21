// The memory an instance keeps resident, and the page faults its audio
// thread takes: the right flutter history (4 MB) is written only while the
// flutter link is off, so it comes in only then, and always through a call
// off the audio thread's blocks. Counts of faults per thread and of resident
// pages are Linux's (getrusage, /proc/self/statm); under a sanitizer, whose
// runtime faults in shadow memory of its own, they say nothing.
#include "tests/Sanitized.h"

#if defined(__linux__) && !defined(SPINDREL_SANITIZED)

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "tests/plugin/PluginFixture.h"

namespace {

constexpr float kSampleRate = 44100;
constexpr VstInt32 kBlock = 512;
// One second: the unlinked flutter writes two cells a frame, so a second
// reaches about 170 of the right history's pages.
constexpr int kBlocksPlayed = 86;
constexpr int kWarmUpBlocks = 10 * kBlocksPlayed;
// The input: loud enough to hold the gate open.
constexpr float kLevel = 0.25f;
// 500001 cells of 8 bytes.
constexpr long kRightHistoryBytes = 500001 * 8;
// What else a call may bring in beside the history (the thread's stack, a
// chunk's buffer), and what the history may miss of its size once in.
constexpr long kSlackBytes = 256 * 1024;
// The link's normalised value for off (its range is 0 to 1).
constexpr float kUnlinked = 0.0f;
// A setParameter on the audio thread may fault in its own few pages, never a
// history's worth.
constexpr long kFaultsOfASmallCall = 16;

long ThreadMinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

long ResidentBytes() {
    long size = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// How much a call adds to the process's resident memory.
long ResidentGrowth(const std::function<void()>& call) {
    const long before = ResidentBytes();
    call();
    return ResidentBytes() - before;
}

class ResidentMemoryTest : public PluginTest {
protected:
    // The first pops of a process run code whose pages no block has run yet:
    // a fault of the library's, not of the memory's. Ten seconds of another
    // instance bring it in.
    static void SetUpTestSuite() {
        std::string error;
        auto warming = HostedPlugin::Create(Library(), {}, error);
        ASSERT_TRUE(warming) << error;
        warming->start(kSampleRate, kBlock);
        std::vector<float> left(kBlock, kLevel), right(kBlock, -kLevel);
        for (int n = 0; n < kWarmUpBlocks; ++n) warming->processStereo(left, right);
    }

    void SetUp() override {
        plugin_ = Instance();
        ASSERT_TRUE(plugin_);
        plugin_->dispatch(effOpen);
        plugin_->dispatch(effSetSampleRate, 0, 0, nullptr, kSampleRate);
        plugin_->dispatch(effSetBlockSize, 0, kBlock);
    }

    void Unlink() { plugin_->setParameter(ParameterOf(kFlutterLinkSlider), kUnlinked); }

    // Plays a second on a thread of its own, as a host's audio thread: one
    // block first (its stack's pages come in), then `call` on that thread,
    // then the second. The faults `call` took, and those of the second.
    struct AudioFaults {
        long call = 0;
        long playing = 0;
    };
    AudioFaults PlayOnAudioThread(const std::function<void()>& call = [] {}) {
        AudioFaults faults;
        std::thread audio([&] {
            Block();
            const long start = ThreadMinorFaults();
            call();
            const long called = ThreadMinorFaults();
            for (int n = 0; n < kBlocksPlayed; ++n) Block();
            faults = {called - start, ThreadMinorFaults() - called};
        });
        audio.join();
        return faults;
    }

    std::unique_ptr<HostedPlugin> plugin_;

private:
    void Block() {
        float* in[2] = {inL_.data(), inR_.data()};
        float* out[2] = {outL_.data(), outR_.data()};
        plugin_->process(in, out, kBlock);
    }

    std::vector<float> inL_ = std::vector<float>(kBlock, kLevel), inR_ = std::vector<float>(kBlock, -kLevel);
    std::vector<float> outL_ = std::vector<float>(kBlock), outR_ = std::vector<float>(kBlock);
};

// In the default settings the history stays out (unlinking brings a whole
// history's worth in), and neither before nor after does the audio thread
// fault.
TEST_F(ResidentMemoryTest, UnlinkingFromTheUserInterfaceBringsTheRightHistoryInBeforeTheNextBlock) {
    plugin_->resume();
    EXPECT_EQ(PlayOnAudioThread().playing, 0);
    EXPECT_GT(ResidentGrowth([&] { Unlink(); }), kRightHistoryBytes - kSlackBytes);
    EXPECT_EQ(PlayOnAudioThread().playing, 0);
    // In already: a second unlinked save brings nothing more in.
    EXPECT_LT(ResidentGrowth([&] { plugin_->getChunk(); }), kSlackBytes);
}

// A project saved unlinked, restored before the first resume or while
// playing: the restore brings the history in, the audio thread never.
TEST_F(ResidentMemoryTest, AnUnlinkedRestoreBringsTheRightHistoryIn) {
    std::vector<std::uint8_t> unlinked;
    {
        auto saving = Instance();
        ASSERT_TRUE(saving);
        saving->dispatch(effOpen);
        saving->setParameter(ParameterOf(kFlutterLinkSlider), kUnlinked);
        unlinked = saving->getChunk();
    }
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "while playing" : "before the first resume");
        SetUp();
        if (playing) {
            plugin_->resume();
            EXPECT_EQ(PlayOnAudioThread().playing, 0);
        }
        EXPECT_GT(ResidentGrowth([&] { plugin_->setChunk(unlinked.data(), static_cast<VstIntPtr>(unlinked.size())); }),
                  kRightHistoryBytes - kSlackBytes);
        if (!playing) plugin_->resume();
        EXPECT_EQ(PlayOnAudioThread().playing, 0);
    }
}

// Automation unlinking on the audio thread: no history-sized stall there
// (its writes fault page by page), and the next call from another thread
// brings the rest in, so the faults stop.
TEST_F(ResidentMemoryTest, UnlinkingOnTheAudioThreadLeavesTheHistoryToTheNextCallElsewhere) {
    plugin_->resume();
    const AudioFaults automated = PlayOnAudioThread([&] { Unlink(); });
    EXPECT_LT(automated.call, kFaultsOfASmallCall);
    EXPECT_GT(automated.playing, 0);
    EXPECT_GT(ResidentGrowth([&] { plugin_->getChunk(); }), kSlackBytes);
    EXPECT_EQ(PlayOnAudioThread().playing, 0);
}

}  // namespace

#endif

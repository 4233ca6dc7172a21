// The component's state is the VST 2.4 chunk: saved byte for byte as the
// VST 2.4 binary saves it, restored from it with the same sound, read in
// short pieces from wherever the stream stands, refused when it isn't one,
// and restored while the audio thread plays without a silent block.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

#include "effect/Sliders.h"
#include "tests/vst3/Audio.h"
#include "tests/vst3/Vst3Fixture.h"
#include "tools/vst3host/MemoryStream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kTolerance = 1e-6;
constexpr float kMarker = -1000.0f;

// The five sliders away from their defaults, as normalised values by VST
// 2.4 index, and the same as VST 3 ids.
struct Changed {
    ParamID id;
    VstInt32 vstIndex;
    float value;
};
const Changed kChanged[] = {
    {ParamIds::kSpeed, ParameterOf(kSpeedSlider), 1},
    {ParamIds::kFlutterLink, ParameterOf(kFlutterLinkSlider), 0},
    {ParamIds::kFlutterDepth, ParameterOf(kFlutterDepthSlider), 0.625f},
    {ParamIds::kNoiseVolume, ParameterOf(kNoiseVolumeSlider), 0.5f},
    {ParamIds::kGate, ParameterOf(kGateSlider), 0},
};

float Word(const std::vector<std::uint8_t>& chunk, std::size_t word) {
    float value = 0;
    std::memcpy(&value, chunk.data() + word * sizeof value, sizeof value);
    return value;
}

void SetWord(std::vector<std::uint8_t>& chunk, std::size_t word, float value) {
    std::memcpy(chunk.data() + word * sizeof value, &value, sizeof value);
}

// A VST 2.4 project's chunk with the sliders changed and a slider no
// parameter shows.
std::vector<std::uint8_t> VstChunk(HostedPlugin& vst) {
    for (const Changed& c : kChanged) vst.setParameter(c.vstIndex, c.value);
    return vst.getChunk();
}

class StateTest : public Vst3Test {
protected:
    std::vector<ParamValue> controllerValues(Vst3Plugin& plugin) {
        std::vector<ParamValue> values;
        for (const Changed& c : kChanged) values.push_back(plugin.controller()->getParamNormalized(c.id));
        return values;
    }
};

}  // namespace

TEST_F(StateTest, SavesTheVstChunkByteForByte) {
    const auto vst = VstTwin(44100, 512);
    const auto plugin = Plugin();
    ASSERT_TRUE(vst && plugin);
    ASSERT_TRUE(plugin->begin(44100, 512));
    EXPECT_EQ(plugin->componentState(), vst->getChunk());  // the defaults

    const auto changes = IPtr<ParameterChanges>::adopt(ParameterChanges::Make());
    for (const Changed& c : kChanged) changes->add(c.id, 0, c.value);
    float* none[] = {nullptr, nullptr};
    ASSERT_EQ(plugin->process(none, none, 0, changes.get()), kResultOk);
    const auto saved = plugin->componentState();
    ASSERT_EQ(saved.size(), kChunkBytes);
    EXPECT_EQ(Word(saved, 0), kMarker);
    EXPECT_EQ(saved, VstChunk(*vst));

    // The controller keeps nothing of its own.
    const auto stream = IPtr<MemoryStream>::adopt(MemoryStream::Make());
    EXPECT_EQ(plugin->controller()->getState(stream.get()), kResultOk);
    EXPECT_TRUE(stream->bytes().empty());
    const auto anything = IPtr<MemoryStream>::adopt(MemoryStream::Make({1, 2, 3}));
    EXPECT_EQ(plugin->controller()->setState(anything.get()), kResultOk);
}

TEST_F(StateTest, AVstChunkRestoresTheSameSoundAndTheControllerFollows) {
    constexpr double kRate = 48000;
    for (const std::int32_t readLimit : {0, 1, 7, 100}) {
        SCOPED_TRACE(::testing::Message() << "reads of at most " << readLimit << " bytes");
        AlignNoiseSeeds();
        const auto vst = VstTwin(static_cast<float>(kRate), 512);
        const auto plugin = Plugin();
        ASSERT_TRUE(vst && plugin);
        std::vector<std::uint8_t> chunk = VstChunk(*vst);
        constexpr std::size_t kHiddenSlider = 30;
        SetWord(chunk, kHiddenSlider, 12.5f);
        ASSERT_NE(vst->setChunk(chunk.data(), static_cast<VstIntPtr>(chunk.size())), 0);

        ASSERT_EQ(plugin->loadState(chunk, readLimit), kResultOk);
        EXPECT_EQ(plugin->componentState(), chunk);
        std::vector<ParamValue> expected;
        for (const Changed& c : kChanged) expected.push_back(c.value);
        EXPECT_EQ(controllerValues(*plugin), expected);

        ASSERT_TRUE(plugin->begin(kRate, 512));
        const auto input = TestSignal<float>(kRate, 1.0);
        Stereo<float> wanted(input.frames()), rendered(input.frames());
        RenderVst(*vst, input, wanted, 0, input.frames());
        RenderVst3(*plugin, input, rendered, 0, input.frames(), {480, 0, 13});
        EXPECT_LE(LargestDifference(rendered, wanted), kTolerance);
    }
}

TEST_F(StateTest, AControllerWithoutItsProcessorReadsTheChunkItself) {
    // Hosts that run the two apart pass the processor's bytes along.
    const auto vst = VstTwin(44100, 512);
    const auto plugin = Plugin(Connection::kNone);
    ASSERT_TRUE(vst && plugin);
    const auto chunk = VstChunk(*vst);
    const auto stream = IPtr<MemoryStream>::adopt(MemoryStream::Make(chunk));
    stream->limitReads(5);
    ASSERT_EQ(plugin->controller()->setComponentState(stream.get()), kResultOk);
    for (const Changed& c : kChanged) EXPECT_EQ(plugin->controller()->getParamNormalized(c.id), c.value) << c.id;
    // The processor's own state is left alone.
    EXPECT_NE(plugin->componentState(), chunk);
}

TEST_F(StateTest, ReadsTheChunkFromWhereTheStreamStandsAndNoFurther) {
    // A host's own bytes before and after ours in one stream.
    const auto vst = VstTwin(44100, 512);
    const auto plugin = Plugin();
    ASSERT_TRUE(vst && plugin);
    const std::vector<std::uint8_t> chunk = VstChunk(*vst);
    const std::vector<std::uint8_t> before(10, 0xAB), after(6, 0xCD);
    std::vector<std::uint8_t> bytes = before;
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    bytes.insert(bytes.end(), after.begin(), after.end());
    const auto stream = IPtr<MemoryStream>::adopt(MemoryStream::Make(bytes));
    stream->seek(static_cast<int64>(before.size()), kIBSeekSet, nullptr);
    stream->limitReads(64);
    ASSERT_EQ(plugin->component()->setState(stream.get()), kResultOk);
    EXPECT_EQ(stream->position(), static_cast<std::int64_t>(before.size() + chunk.size()));
    EXPECT_EQ(plugin->componentState(), chunk);

    // A save goes where the stream stands, too.
    const auto saved = IPtr<MemoryStream>::adopt(MemoryStream::Make(before));
    saved->seek(0, kIBSeekEnd, nullptr);
    ASSERT_EQ(plugin->component()->getState(saved.get()), kResultOk);
    std::vector<std::uint8_t> expected = before;
    expected.insert(expected.end(), chunk.begin(), chunk.end());
    EXPECT_EQ(saved->bytes(), expected);
}

TEST_F(StateTest, RefusesWhatIsNotAChunkAndChangesNothing) {
    const auto vst = VstTwin(44100, 512);
    ASSERT_TRUE(vst);
    const std::vector<std::uint8_t> valid = VstChunk(*vst);
    std::vector<std::uint8_t> wrongMarker = valid;
    SetWord(wrongMarker, 0, 1000.0f);
    std::vector<std::uint8_t> random(kChunkBytes);
    std::mt19937 generator(15);
    std::generate(random.begin(), random.end(), [&] { return static_cast<std::uint8_t>(generator()); });
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x00}},
        {"a chunk but its last byte", std::vector<std::uint8_t>(valid.begin(), valid.end() - 1)},
        {"the marker alone", std::vector<std::uint8_t>(valid.begin(), valid.begin() + sizeof kMarker)},
        {"a wrong marker", wrongMarker},
        {"random bytes", random},
        {"zeros", std::vector<std::uint8_t>(kChunkBytes, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto plugin = Plugin();
        ASSERT_TRUE(plugin);
        ASSERT_TRUE(plugin->begin(44100, 512));
        const auto before = plugin->componentState();
        const auto valuesBefore = controllerValues(*plugin);
        for (const std::int32_t readLimit : {0, 3}) {
            const auto stream = IPtr<MemoryStream>::adopt(MemoryStream::Make(c.bytes));
            stream->limitReads(readLimit);
            EXPECT_EQ(plugin->component()->setState(stream.get()), kResultFalse);
            EXPECT_EQ(plugin->componentState(), before);
            const auto again = IPtr<MemoryStream>::adopt(MemoryStream::Make(c.bytes));
            plugin->controller()->setComponentState(again.get());
            EXPECT_EQ(controllerValues(*plugin), valuesBefore);
        }
    }
    const auto plugin = Plugin();
    ASSERT_TRUE(plugin);
    EXPECT_NE(plugin->component()->setState(nullptr), kResultOk);
    EXPECT_NE(plugin->component()->getState(nullptr), kResultOk);
    EXPECT_NE(plugin->controller()->setComponentState(nullptr), kResultOk);
}

namespace {

constexpr double kRestoreRate = 44100;
constexpr int32 kPlayBlock = 64;
constexpr double kAmplitude = 0.5;
constexpr double kFrequency = 441;
// Below this share of the steady level a block counts as an interruption: a
// sine period is 100 frames, so a 64-frame block of unbroken sound stays
// within about a tenth of the steady level.
constexpr double kDropout = 0.5;
constexpr std::size_t kFirstSteadyBlock = (kLatency + kPlayBlock - 1) / kPlayBlock;
constexpr std::size_t kBlocksBeforeRestore = 2 * kFirstSteadyBlock;
constexpr std::size_t kBlocksAfterRestore = 4 * kFirstSteadyBlock;

// Plays a sine through the processor on an audio thread of its own, block
// after block without pause, and keeps each block's level.
class Player {
public:
    explicit Player(Vst3Plugin& plugin) : plugin_(plugin), thread_([this] { play(); }) {}
    ~Player() {
        if (thread_.joinable()) finishAfter(0);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void awaitBlocks(std::size_t count) const {
        while (played_.load(std::memory_order_acquire) < count) std::this_thread::yield();
    }
    // Plays `more` blocks beyond those played so far and stops; the RMS of
    // every block played.
    std::vector<double> finishAfter(std::size_t more) {
        stopAt_.store(played_.load(std::memory_order_acquire) + more, std::memory_order_release);
        thread_.join();
        return levels_;
    }

private:
    void play() {
        std::vector<float> left(kPlayBlock), right(kPlayBlock);
        float* channels[] = {left.data(), right.data()};
        const double step = 2 * M_PI * kFrequency / kRestoreRate;
        std::size_t frame = 0;
        for (std::size_t block = 0; block < stopAt_.load(std::memory_order_acquire); ++block) {
            for (int32 i = 0; i < kPlayBlock; ++i, ++frame)
                left[i] = right[i] = static_cast<float>(kAmplitude * std::sin(step * static_cast<double>(frame)));
            plugin_.process(channels, channels, kPlayBlock);
            double energy = 0;
            for (int32 i = 0; i < kPlayBlock; ++i) energy += left[i] * left[i] + right[i] * right[i];
            levels_.push_back(std::sqrt(energy / (2 * kPlayBlock)));
            played_.store(block + 1, std::memory_order_release);
        }
    }

    Vst3Plugin& plugin_;
    std::atomic<std::size_t> played_{0};
    std::atomic<std::size_t> stopAt_{std::numeric_limits<std::size_t>::max()};
    std::vector<double> levels_;  // the audio thread's alone until it is joined
    std::thread thread_;          // last, so it starts once the rest is ready
};

}  // namespace

TEST_F(StateTest, ARestoreWhileTheAudioThreadPlaysSilencesNoBlock) {
    const auto plugin = Plugin();
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->begin(kRestoreRate, kPlayBlock));
    // A pure delay: neither flutter nor noise, so every block past the
    // latency carries the sine at its full level.
    const auto changes = IPtr<ParameterChanges>::adopt(ParameterChanges::Make());
    changes->add(ParamIds::kFlutterDepth, 0, 0);
    changes->add(ParamIds::kNoiseVolume, 0, 0);
    float* none[] = {nullptr, nullptr};
    ASSERT_EQ(plugin->process(none, none, 0, changes.get()), kResultOk);
    std::vector<std::uint8_t> chunk = plugin->componentState();
    ASSERT_EQ(chunk.size(), kChunkBytes);
    SetWord(chunk, kSpeedSlider, 1);
    SetWord(chunk, kFlutterLinkSlider, 0);

    Player player(*plugin);
    player.awaitBlocks(kBlocksBeforeRestore);
    EXPECT_EQ(plugin->loadState(chunk), kResultOk);
    const auto saved = plugin->componentState();
    const std::vector<double> levels = player.finishAfter(kBlocksAfterRestore);

    EXPECT_EQ(saved, chunk);
    EXPECT_EQ(plugin->controller()->getParamNormalized(ParamIds::kSpeed), 1);
    const double steady = kAmplitude / std::sqrt(2.0);
    for (std::size_t block = kFirstSteadyBlock; block < levels.size(); ++block)
        EXPECT_GE(levels[block], kDropout * steady) << "block " << block;
}

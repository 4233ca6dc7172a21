// The processor linked in: parameter changes applied at their sample
// offsets, the last value of a block never lost, the blocks without frames
// hosts flush changes with, the bypass and the state's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "effect/Sliders.h"
#include "effect/TMorvaEffect.h"
#include "tests/vst3plugin/TestObjects.h"
#include "vst3plugin/Controller.h"
#include "vst3plugin/Parameters.h"
#include "vst3plugin/Processor.h"
#include "vst3plugin/StateChunk.h"

namespace {

using namespace testobjects;

constexpr double kRate = 44100;
// Serves both as the maximum block size given to setupProcessing and as the frame count of most
// test blocks.
constexpr int32 kBlock = 1000;
// The effect's delay in samples: output caused by input, or by a change at offset k, first appears
// at k + kLatency.
constexpr int32 kLatency = TMorvaEffect::kLatencySamples;
constexpr ParamID kVolume = kNoiseVolumeSlider;
constexpr ParamID kDepth = kFlutterDepthSlider;
constexpr ParamID kGate = kGateSlider;

// A stereo block, 32- or 64-bit, input and output apart or the same memory.
template <class Sample>
struct Block {
    // Input vectors start zeroed, so an untouched block is silence; with inPlace the output
    // pointers alias the input vectors and the out vectors go unused.
    explicit Block(int32 frames, bool inPlace = false)
        : in{std::vector<Sample>(frames), std::vector<Sample>(frames)},
          out{std::vector<Sample>(frames), std::vector<Sample>(frames)} {
        for (int c = 0; c < 2; ++c) {
            inPointers[c] = in[c].data();
            outPointers[c] = inPlace ? in[c].data() : out[c].data();
        }
        setBuffers(inputs, inPointers);
        setBuffers(outputs, outPointers);
        // The sample size flag follows Sample, so one test body checks both float and double
        // processing.
        data.symbolicSampleSize = std::is_same_v<Sample, double> ? kSample64 : kSample32;
        data.numSamples = frames;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputs;
        data.outputs = &outputs;
    }
    // Sets only the pointer member that matches Sample's width, and always reports two channels.
    static void setBuffers(AudioBusBuffers& bus, Sample** channels) {
        bus.numChannels = 2;
        if constexpr (std::is_same_v<Sample, double>)
            bus.channelBuffers64 = channels;
        else
            bus.channelBuffers32 = channels;
    }
    // Reads through outPointers, so for an in-place block this returns what the processor wrote
    // over the input.
    Sample output(int c, int32 i) const { return outPointers[c][i]; }

    std::vector<Sample> in[2];
    std::vector<Sample> out[2];
    Sample* inPointers[2];
    Sample* outPointers[2];
    AudioBusBuffers inputs{};
    AudioBusBuffers outputs{};
    // Zero-initialized, so a block carries no parameter changes until a test sets
    // inputParameterChanges.
    ProcessData data{};
};

class ProcessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(processor->initialize(nullptr), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, kBlock, kRate};
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        ASSERT_EQ(processor->setActive(true), kResultTrue);
    }
    void TearDown() override {
        processor->setActive(false);
        processor->terminate();
    }
    // The processor's slider values as its state saves them.
    StateChunk saved() {
        Owned<MemoryStream> stream;
        EXPECT_EQ(processor->getState(stream.get()), kResultOk);
        StateChunk chunk{};
        // A size mismatch fails the test here; the min below still keeps the copy inside both
        // buffers, so a wrong size cannot overrun chunk.
        EXPECT_EQ(stream->bytes().size(), chunk.size());
        std::memcpy(chunk.data(), stream->bytes().data(), std::min(chunk.size(), stream->bytes().size()));
        return chunk;
    }
    // A sound with nothing but the delayed input (no noise, no flutter), so
    // what the effect adds shows where it starts.
    template <class Sample>
    void quietAndStill(Block<Sample>& block) {
        Owned<Changes> changes;
        changes->add(kVolume, {{0, 0.0}});
        changes->add(kDepth, {{0, 0.0}});
        // A gate of 0 also makes the tail infinite, as LatencyAndTail checks.
        changes->add(kGate, {{0, 0.0}});
        block.data.inputParameterChanges = changes.get();
        ASSERT_EQ(processor->process(block.data), kResultOk);
        // The Changes object is released when this function returns, so the pointer is cleared to
        // keep the next process call from reading it.
        block.data.inputParameterChanges = nullptr;
    }

    Owned<Processor> processor;
};

TEST_F(ProcessorTest, AChangeTakesEffectAtItsOffsetNotAtTheBlockStart) {
    Block<float> block(kBlock);
    quietAndStill(block);
    // A second block with silent input and every effect at zero must come out exactly 0.0, which
    // makes the later boundary checks exact.
    ASSERT_EQ(processor->process(block.data), kResultOk);
    for (int32 i = 0; i < kBlock; ++i) ASSERT_EQ(block.output(0, i), 0.0f) << i;

    // The noise comes in at offset 100 and reaches the output a latency later.
    constexpr int32 kOffset = 100;
    Owned<Changes> changes;
    changes->add(kVolume, {{kOffset, 1.0}});
    block.data.inputParameterChanges = changes.get();
    ASSERT_EQ(processor->process(block.data), kResultOk);
    // Every sample before offset + latency must stay exactly zero, so a change applied at the
    // block start would show up here as noise.
    for (int32 i = 0; i < kOffset + kLatency; ++i) ASSERT_EQ(block.output(0, i), 0.0f) << i;
    double heard = 0;
    // Absolute values are summed because noise samples can cancel; the test only checks that some
    // noise follows the boundary.
    for (int32 i = kOffset + kLatency; i < kBlock; ++i) heard += std::fabs(block.output(0, i));
    EXPECT_GT(heard, 0.0);
}

TEST_F(ProcessorTest, TheLastValueOfEveryQueueIsKept) {
    Block<double> block(kBlock);
    Owned<Changes> changes;
    // Points beyond the block and one out of order: the last one counts.
    changes->add(kDepth, {{10, 0.1}, {kBlock + 50, 0.2}, {kBlock + 60, 0.7}});
    // These points are out of offset order; the queue's last point, 0.45 at offset 5, beats 0.3 at
    // offset 500 and is saved as 4.5.
    changes->add(kVolume, {{500, 0.3}, {5, 0.45}});
    block.data.inputParameterChanges = changes.get();
    ASSERT_EQ(processor->process(block.data), kResultOk);
    const StateChunk chunk = saved();
    EXPECT_DOUBLE_EQ(SavedValue(chunk, kFlutterDepthSlider), 700.0);
    EXPECT_FLOAT_EQ(static_cast<float>(SavedValue(chunk, kNoiseVolumeSlider)), 4.5f);
}

TEST_F(ProcessorTest, BlocksWithoutFramesApplyTheirChangesAndTouchNoAudio) {
    struct Form {
        const char* name;
        bool buses;
        int32 channels;
    };
    // Two zero-frame shapes that hosts use to flush parameter changes: no bus arrays at all, and
    // one bus whose channel count is zero.
    const Form forms[] = {{"no buses at all", false, 0}, {"buses without channels", true, 0}};
    double depth = 0.1;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        AudioBusBuffers empty{};
        empty.numChannels = form.channels;
        ProcessData data{};
        data.symbolicSampleSize = kSample32;
        data.numInputs = data.numOutputs = form.buses ? 1 : 0;
        // One zeroed bus serves as both input and output, so its channel pointers are null.
        data.inputs = data.outputs = form.buses ? &empty : nullptr;
        Owned<Changes> changes;
        // Depth rises by 0.2 each round, to 0.3 and then 0.5, so a value left from the previous
        // round cannot pass the check for 300 and then 500.
        depth += 0.2;
        changes->add(kDepth, {{0, depth}});
        data.inputParameterChanges = changes.get();
        ASSERT_EQ(processor->process(data), kResultOk);
        EXPECT_NEAR(SavedValue(saved(), kFlutterDepthSlider), depth * 1000, 1e-3);
    }
    // And with no changes at all.
    ProcessData nothing{};
    // A ProcessData with every field zero: no buses, no frames and no changes.
    EXPECT_EQ(processor->process(nothing), kResultOk);
}

TEST_F(ProcessorTest, MissingChannelsReadAsSilenceAndAreNeverWritten) {
    Block<float> block(kBlock);
    quietAndStill(block);
    // Only the left input has samples; the right input pointer is null and the output bus claims
    // one channel.
    float* channels[] = {block.in[0].data(), nullptr};
    block.inputs.channelBuffers32 = channels;
    block.outputs.numChannels = 1;
    // The left input is a constant 0.5. Since quietAndStill adds nothing, output sample 999 is
    // input sample 999 − kLatency, which is 0.5 as long as the latency is under 1000.
    std::fill(block.in[0].begin(), block.in[0].end(), 0.5f);
    EXPECT_EQ(processor->process(block.data), kResultOk);
    EXPECT_FLOAT_EQ(block.output(0, kBlock - 1), 0.5f);
    // No buffers of any kind.
    block.data.inputs = block.data.outputs = nullptr;
    EXPECT_EQ(processor->process(block.data), kResultOk);
}

// The bypassed output is the input, delayed as the effect delays it, once
// the crossfade is over; in place as well as apart, on both sample sizes.
template <class Sample>
void ExpectBypassDelaysTheInput(Processor& processor, bool inPlace) {
    // Long enough that, after the crossfade and the latency, most of the output can be compared
    // sample by sample.
    constexpr int32 kFrames = 4096;
    Block<Sample> block(kFrames, inPlace);
    std::vector<Sample> input(kFrames);
    // A sine of amplitude 0.5 stepping 0.01 radians per sample, the same on both channels. It is
    // also kept apart in input, so an in-place block that overwrites in[] cannot change the
    // reference.
    for (int32 i = 0; i < kFrames; ++i) input[i] = static_cast<Sample>(std::sin(i * 0.01) * 0.5);
    block.in[0] = input;
    block.in[1] = input;
    Owned<Changes> changes;
    changes->add(vst3params::kBypassId, {{0, 1.0}});
    block.data.inputParameterChanges = changes.get();
    ASSERT_EQ(processor.process(block.data), kResultOk);
    // 10 ms of crossfade at 44.1 kHz.
    constexpr int32 kFadeOver = 441;
    // Starts at the later of the crossfade end and the latency, so i − kLatency is never negative;
    // with a 401-sample latency it starts at 441. ASSERT_EQ demands bit-exact copies.
    for (int32 i = std::max(kFadeOver, kLatency); i < kFrames; ++i) {
        ASSERT_EQ(block.output(0, i), input[i - kLatency]) << i;
        ASSERT_EQ(block.output(1, i), input[i - kLatency]) << i;
    }
}

TEST_F(ProcessorTest, BypassIsTheInputDelayedByTheLatency) {
    ExpectBypassDelaysTheInput<float>(*processor.get(), false);
}
TEST_F(ProcessorTest, BypassInPlaceInDoubles) { ExpectBypassDelaysTheInput<double>(*processor.get(), true); }

TEST_F(ProcessorTest, GarbageStateIsRefusedAndChangesNothing) {
    // The state before any bad input, compared after each case to show that nothing was partly
    // applied.
    const StateChunk before = saved();
    std::vector<unsigned char> good(before.begin(), before.end());
    std::vector<unsigned char> wrongMarker = good;
    // Flipping the lowest bit of the first byte breaks the leading marker but keeps the chunk's
    // full length.
    wrongMarker[0] ^= 1;
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"short", std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"wrong marker", wrongMarker},
        {"text", std::vector<unsigned char>(300, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<MemoryStream> stream(c.bytes);
        EXPECT_EQ(processor->setState(stream.get()), kResultFalse);
        EXPECT_EQ(saved(), before);
    }
    // A null stream is refused the same way.
    EXPECT_EQ(processor->setState(nullptr), kResultFalse);
}

TEST_F(ProcessorTest, StateArrivingInSmallReadsRestoresAndTheControllerFollows) {
    StateChunk chunk = saved();
    // Depth 250 in the chunk's little-endian float.
    const float depth = 250.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &depth, sizeof bits);
    for (std::size_t i = 0; i < sizeof bits; ++i)
        chunk[kFlutterDepthSlider * sizeof bits + i] = static_cast<unsigned char>(bits >> (8 * i));
    const std::vector<unsigned char> bytes(chunk.begin(), chunk.end());

    // The stream hands out at most 7 bytes per read, so setState must keep reading until the whole
    // chunk has arrived.
    Owned<MemoryStream> stream(bytes, 7);
    ASSERT_EQ(processor->setState(stream.get()), kResultOk);
    EXPECT_EQ(SavedValue(saved(), kFlutterDepthSlider), 250.0);

    Owned<Controller> controller;
    Owned<MemoryStream> again(bytes, 7);
    ASSERT_EQ(controller->setComponentState(again.get()), kResultOk);
    // The controller reports 250 as normalized 0.25, the same factor of 1000 between saved and
    // normalized depth.
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(kDepth), 0.25);
}

TEST_F(ProcessorTest, LatencyAndTail) {
    EXPECT_EQ(processor->getLatencySamples(), static_cast<uint32>(kLatency));
    // The gate closes some seconds after a full-scale input ends.
    const uint32 tail = processor->getTailSamples();
    // Between 7 and 8 seconds, that is, more than 308700 and fewer than 352800 samples at 44.1
    // kHz.
    EXPECT_GT(tail, static_cast<uint32>(7 * kRate));
    EXPECT_LT(tail, static_cast<uint32>(8 * kRate));
    // Without the gate the noise never ends.
    Block<float> block(kBlock);
    quietAndStill(block);
    // After quietAndStill the gate is at zero, so the tail becomes kInfiniteTail.
    EXPECT_EQ(processor->getTailSamples(), kInfiniteTail);
}

TEST(ProcessorSetupTest, OnlyStereoArrangementsAreAccepted) {
    // A processor that was never initialized; the fixture is not used here.
    Owned<Processor> processor;
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    SpeakerArrangement mono = SpeakerArr::kMono;
    // Only one stereo input and one stereo output bus is accepted. A mono bus on either side, a
    // null input array or an input count of 0 is refused.
    EXPECT_EQ(processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
    EXPECT_EQ(processor->setBusArrangements(&mono, 1, &stereo, 1), kResultFalse);
    EXPECT_EQ(processor->setBusArrangements(&stereo, 1, &mono, 1), kResultFalse);
    EXPECT_EQ(processor->setBusArrangements(nullptr, 1, &stereo, 1), kResultFalse);
    EXPECT_EQ(processor->setBusArrangements(&stereo, 0, &stereo, 1), kResultFalse);
    // 401 before the instance exists too.
    EXPECT_EQ(processor->getLatencySamples(), static_cast<uint32>(kLatency));
}

}  // namespace

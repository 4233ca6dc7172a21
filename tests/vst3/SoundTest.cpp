// The sound through the bundle against the VST 2.4 binary of the same
// effect, with the same settings and noise seed: at each rate, in both
// sample sizes, in odd and changing block sizes, in place or not; changes
// arriving at sample offsets; blocks of no samples; the bypass.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "effect/Sliders.h"
#include "tests/vst3/Audio.h"
#include "tests/vst3/Vst3Fixture.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The largest per-sample difference allowed between the bundle's output and the VST 2.4 binary's.
constexpr double kTolerance = 1e-6;
// Given to both instances as their maximum block. The block list reaches this size and one frame
// less.
constexpr std::int32_t kMaxBlock = 4096;
// 0 included: hosts flush parameters with empty blocks between full ones.
const std::vector<std::int32_t> kOddBlocks = {0, 1, 7, 333, kMaxBlock, 64, 0, 1000, 2, 4095};

// A setting in both numberings: the VST 3 id and the VST 2.4 index, one
// normalised value for both.
struct Setting {
    ParamID id;
    // The VST 2.4 index of the same slider, through ParameterOf.
    VstInt32 vstIndex;
    // Normalised, given as double to the VST 3 side and narrowed to float for VST 2.4.
    double value;
};
using Settings = std::vector<Setting>;

// Empty, so both instances keep their factory values.
const Settings kDefaults = {};
// Moves each of the five sliders away from its default, both switches included.
const Settings kChanged = {
    {ParamIds::kSpeed, ParameterOf(kSpeedSlider), 1},
    {ParamIds::kFlutterLink, ParameterOf(kFlutterLinkSlider), 0},
    {ParamIds::kFlutterDepth, ParameterOf(kFlutterDepthSlider), 0.8},
    {ParamIds::kNoiseVolume, ParameterOf(kNoiseVolumeSlider), 0.3},
    {ParamIds::kGate, ParameterOf(kGateSlider), 0},
};

// VST 2.4 takes float values, so each one is narrowed here. The VST 3 side gets the same double,
// and the two must still sound alike within kTolerance.
void Apply(HostedPlugin& vst, const Settings& settings) {
    for (const Setting& s : settings) vst.setParameter(s.vstIndex, static_cast<float>(s.value));
}

// The settings as changes at offset 0 of an empty block, the way hosts send
// values before the first audio.
template <class Sample>
void Apply(Vst3Plugin& plugin, const Settings& settings) {
    // adopt takes the reference Make returns without adding another.
    const auto changes = IPtr<ParameterChanges>::adopt(ParameterChanges::Make());
    for (const Setting& s : settings) changes->add(s.id, 0, s.value);
    // Both channel pointers are null, which is allowed because the block holds no samples.
    Sample* none[] = {nullptr, nullptr};
    EXPECT_EQ(plugin.process(none, none, 0, changes.get()), kResultOk);
}

template <class Sample>
constexpr int32 SampleSizeOf() {
    // double maps to the 64-bit sample size and float to the 32-bit one; no other Sample type is
    // used here.
    return sizeof(Sample) == sizeof(double) ? kSample64 : kSample32;
}

enum class Size { k32, k64 };

// Parameterised on the sample rate and the sample size.
class SoundTest : public Vst3Test, public ::testing::WithParamInterface<std::tuple<double, Size>> {
protected:
    template <class Sample>
    void ExpectSameSoundAsVst(double rate) {
        // Two runs per rate and size: the factory values, and every slider changed.
        for (const Settings* settings : {&kDefaults, &kChanged}) {
            // A render sounds as the real-time run does.
            const int32 mode = settings == &kDefaults ? kRealtime : kOffline;
            SCOPED_TRACE(settings == &kDefaults ? "defaults, real time" : "changed, offline");
            // Called before either instance is made, so both noise generators start from the same
            // seed.
            AlignNoiseSeeds();
            const auto vst = VstTwin(static_cast<float>(rate), kMaxBlock);
            const auto plugin = Plugin();
            ASSERT_TRUE(vst && plugin);
            // Set up with the maximum block, the sample size and the mode before any setting
            // arrives.
            ASSERT_TRUE(plugin->begin(rate, kMaxBlock, SampleSizeOf<Sample>(), mode));
            // Both instances get the settings before the first audio, so the two renders start
            // from the same state.
            Apply(*vst, *settings);
            Apply<Sample>(*plugin, *settings);

            const auto input = TestSignal<Sample>(rate, 1.0);
            Stereo<Sample> expected(input.frames()), rendered(input.frames());
            // The reference comes from the VST 2.4 binary; the bundle renders the same input in
            // the odd block sizes, including empty blocks.
            RenderVst(*vst, input, expected, 0, input.frames());
            RenderVst3(*plugin, input, rendered, 0, input.frames(), kOddBlocks);

            // Saved as a test property under a key such as
            // largest_difference_48000_double_changed, so each case's figure can be followed over
            // runs.
            const double difference = LargestDifference(rendered, expected);
            std::ostringstream key, figure;
            key << "largest_difference_" << static_cast<int>(rate)
                << (sizeof(Sample) == sizeof(float) ? "_float" : "_double")
                << (settings == &kDefaults ? "_defaults" : "_changed");
            figure << difference;
            RecordProperty(key.str(), figure.str());
            EXPECT_LE(difference, kTolerance);
            // Guards against a silent pass-through, which would match any reference made the same
            // way.
            EXPECT_GT(LargestDifference(rendered, input), 0.01);  // and the effect did something
            // No silence flags may be raised while the effect is sounding.
            EXPECT_EQ(plugin->outputSilenceFlags(), 0u);
        }
    }
};

// Builds names such as rate44100_float or rate96000_double from the parameter tuple.
std::string CaseName(const ::testing::TestParamInfo<SoundTest::ParamType>& info) {
    return "rate" + std::to_string(static_cast<int>(std::get<double>(info.param))) +
           (std::get<Size>(info.param) == Size::k32 ? "_float" : "_double");
}

}  // namespace

TEST_P(SoundTest, EqualsTheVstBinaryInAnyBlockSizesInPlaceOrNot) {
    // Picks the sample type at run time, since the comparison is a template.
    const auto [rate, size] = GetParam();
    if (size == Size::k32)
        ExpectSameSoundAsVst<float>(rate);
    else
        ExpectSameSoundAsVst<double>(rate);
}

// Three rates by two sizes make six cases.
INSTANTIATE_TEST_SUITE_P(RatesAndSizes, SoundTest,
                         ::testing::Combine(::testing::Values(44100.0, 48000.0, 96000.0),
                                            ::testing::Values(Size::k32, Size::k64)),
                         CaseName);

namespace {

class BlockTest : public Vst3Test {};

// A point of a parameter change: where in the block, and the value.
struct Point {
    ParamID id;
    VstInt32 vstIndex;
    // Sample offset within the one changed block, from 0 to kBlock - 1.
    int32 offset;
    // Normalised, the same value for both instances.
    double value;
};

}  // namespace

TEST_F(BlockTest, ChangesLandAtTheirOffsetsAndTheLastOfEachQueueHolds) {
    constexpr double kRate = 48000;
    constexpr int32 kBlock = 512;
    constexpr VstInt32 kDepth = ParameterOf(kFlutterDepthSlider), kNoise = ParameterOf(kNoiseVolumeSlider);
    constexpr VstInt32 kSpeed = ParameterOf(kSpeedSlider);
    // Offsets ascend within each queue; two points may share one.
    const std::vector<Point> points = {
        {ParamIds::kFlutterDepth, kDepth, 10, 0.9},  {ParamIds::kFlutterDepth, kDepth, 200, 0.1},
        {ParamIds::kFlutterDepth, kDepth, 200, 0.6}, {ParamIds::kFlutterDepth, kDepth, kBlock - 1, 1.0},
        {ParamIds::kNoiseVolume, kNoise, 77, 0.8},   {ParamIds::kSpeed, kSpeed, 300, 1},
    };
    // Seeds are aligned before either instance is made, as in SoundTest.
    AlignNoiseSeeds();
    const auto vst = VstTwin(static_cast<float>(kRate), kBlock);
    const auto plugin = Plugin();
    ASSERT_TRUE(vst && plugin);
    ASSERT_TRUE(plugin->begin(kRate, kBlock));

    // A second of sound at the defaults, one block with the changes, then a
    // second more at the last values.
    const auto input = TestSignal<float>(kRate, 2.5);
    // The last block boundary at or before one second: 48000 / 512 = 93 in integers, and 93 * 512
    // = 47616.
    const std::size_t changedBlock = static_cast<std::size_t>(kRate) / kBlock * kBlock;
    Stereo<float> expected(input.frames()), rendered(input.frames());
    RenderVst(*vst, input, expected, 0, changedBlock);
    RenderVst3(*plugin, input, rendered, 0, changedBlock, {kBlock});

    // The VST 2.4 instance gets each point where it falls in the block.
    std::vector<Point> inTime = points;
    // A stable sort keeps the queue order of points at the same offset. At 200 the depth goes to
    // 0.1 and then 0.6, so 0.6 holds, just as the last point of a queue does on the VST 3 side.
    std::stable_sort(inTime.begin(), inTime.end(), [](const Point& a, const Point& b) { return a.offset < b.offset; });
    std::size_t at = changedBlock;
    // Runs once more than there are points, so the last pass renders from the last point to the
    // end of the block.
    for (std::size_t p = 0; p <= inTime.size(); ++p) {
        // With the sorted points, the first pass renders 47616 up to 47626 before depth becomes
        // 0.9. The second point at 200 gives an empty render. The last pass renders the single
        // frame after offset 511.
        const std::size_t until = changedBlock + (p < inTime.size() ? inTime[p].offset : kBlock);
        RenderVst(*vst, input, expected, at, until);
        at = until;
        if (p < inTime.size()) vst->setParameter(inTime[p].vstIndex, static_cast<float>(inTime[p].value));
    }
    const auto changes = IPtr<ParameterChanges>::adopt(ParameterChanges::Make());
    // Added in list order, so offsets ascend within each parameter's queue as the interface
    // requires.
    for (const Point& point : points) changes->add(point.id, point.offset, point.value);
    // process takes mutable pointers, but the output goes to separate buffers, so the input is not
    // written.
    float* in[] = {const_cast<float*>(input.left.data()) + changedBlock,
                   const_cast<float*>(input.right.data()) + changedBlock};
    float* out[] = {rendered.left.data() + changedBlock, rendered.right.data() + changedBlock};
    ASSERT_EQ(plugin->process(in, out, kBlock, changes.get()), kResultOk);

    // Both instances then play on at the last values, in whole blocks, to the end.
    RenderVst(*vst, input, expected, changedBlock + kBlock, input.frames());
    RenderVst3(*plugin, input, rendered, changedBlock + kBlock, input.frames(), {kBlock});
    EXPECT_LE(LargestDifference(rendered, expected), kTolerance);
}

TEST_F(BlockTest, EmptyBlocksInEveryFormTakeTheChangesAndTouchNoAudio) {
    enum class Form { kNoBuses, kBusesWithoutChannels, kNoChanges };
    const struct {
        const char* what;
        Form form;
    } cases[] = {
        {"no buses", Form::kNoBuses},
        {"buses without channels", Form::kBusesWithoutChannels},
        {"buses and no changes", Form::kNoChanges},
    };
    // Fills the buffers, so any write to them during an empty block shows.
    constexpr float kUntouched = 0.25f;
    constexpr double kDepth = 0.75;
    // The slider's number is also its float word's position in the chunk.
    constexpr std::size_t kDepthWord = kFlutterDepthSlider;
    // The slider value the chunk should hold after normalised depth kDepth.
    constexpr float kDepthSlider = 750;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto plugin = Plugin();
        ASSERT_TRUE(plugin);
        ASSERT_TRUE(plugin->begin(44100, 512));
        std::vector<float> left(16, kUntouched), right(16, kUntouched);
        float* channels[] = {left.data(), right.data()};
        AudioBusBuffers input{}, output{};
        input.channelBuffers32 = channels;
        output.channelBuffers32 = channels;
        // Only the case without changes gives the buses real channels. The other two cases test
        // bus forms that carry no audio at all.
        input.numChannels = output.numChannels = c.form == Form::kNoChanges ? 2 : 0;
        const auto changes = IPtr<ParameterChanges>::adopt(ParameterChanges::Make());
        changes->add(ParamIds::kFlutterDepth, 0, kDepth);

        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = 0;
        data.numInputs = data.numOutputs = c.form == Form::kNoBuses ? 0 : 1;
        data.inputs = c.form == Form::kNoBuses ? nullptr : &input;
        data.outputs = c.form == Form::kNoBuses ? nullptr : &output;
        // Without changes the depth must keep its factory value, which the check below expects.
        data.inputParameterChanges = c.form == Form::kNoChanges ? nullptr : changes.get();
        EXPECT_EQ(plugin->processor()->process(data), kResultOk);

        // The buffers stay untouched in every case, even when two channels point at them, because
        // the block holds no samples.
        EXPECT_EQ(left, std::vector<float>(16, kUntouched));
        EXPECT_EQ(right, std::vector<float>(16, kUntouched));
        const auto state = plugin->componentState();
        ASSERT_EQ(state.size(), kChunkBytes);
        float depth = 0;
        // Reads the depth straight from the saved chunk, as a float word at the slider's position.
        std::memcpy(&depth, state.data() + kDepthWord * sizeof depth, sizeof depth);
        EXPECT_EQ(depth, c.form == Form::kNoChanges ? SliderOf(kFlutterDepthSlider).factoryValue : kDepthSlider);
    }
}

TEST_F(BlockTest, HostileSamplesGiveFiniteOutputInBothSizes) {
    // The argument's type picks the sample type, so one body covers float and double.
    const auto check = [this](auto zero) {
        using Sample = decltype(zero);
        const auto plugin = Plugin();
        ASSERT_TRUE(plugin);
        ASSERT_TRUE(plugin->begin(44100, 512, SampleSizeOf<Sample>()));
        // Seven values, repeated through the buffer by i % 7: NaN, both infinities, the largest
        // finite value, the smallest denormal, a huge value and one ordinary sample.
        const Sample specials[] = {std::numeric_limits<Sample>::quiet_NaN(),
                                   std::numeric_limits<Sample>::infinity(),
                                   -std::numeric_limits<Sample>::infinity(),
                                   std::numeric_limits<Sample>::max(),
                                   std::numeric_limits<Sample>::denorm_min(),
                                   1e30f,
                                   0.5};
        // 8192 frames, or sixteen blocks of 512, processed in place.
        Stereo<Sample> buffer(8192);
        for (std::size_t i = 0; i < buffer.frames(); ++i)
            buffer.left[i] = buffer.right[i] = specials[i % std::size(specials)];
        RenderVst3(*plugin, buffer, buffer, 0, buffer.frames(), {512});
        // Every output sample must be finite, whatever the input held.
        for (std::size_t i = 0; i < buffer.frames(); ++i)
            ASSERT_TRUE(std::isfinite(buffer.left[i]) && std::isfinite(buffer.right[i])) << i;
    };
    check(0.0f);
    check(0.0);
}

TEST_F(BlockTest, MissingSampleBuffersAreSurvived) {
    // A host may leave the buffers of an inactive bus null.
    constexpr int32 kFrames = 64;
    const auto plugin = Plugin();
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->begin(44100, kFrames));
    std::vector<float> left(kFrames, 0.5f), right(kFrames, 0.5f);
    float* channels[] = {left.data(), right.data()};
    float* missing[] = {nullptr, nullptr};
    // Input missing, output missing, then both missing; each must return kResultOk.
    EXPECT_EQ(plugin->process(missing, channels, kFrames), kResultOk);
    EXPECT_EQ(plugin->process(channels, missing, kFrames), kResultOk);
    EXPECT_EQ(plugin->process(missing, missing, kFrames), kResultOk);

    AudioBusBuffers input{}, output{};
    // Two channels are claimed, but channelBuffers32 is left null by the value initialisation.
    input.numChannels = output.numChannels = 2;  // channel arrays themselves null
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = kFrames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    EXPECT_EQ(plugin->processor()->process(data), kResultOk);
    // And the sound goes on.
    EXPECT_EQ(plugin->process(channels, channels, kFrames), kResultOk);
    // The buffers were processed in place, so the left channel holds the last output and must be
    // finite.
    for (const float sample : left) EXPECT_TRUE(std::isfinite(sample));
}

TEST_F(BlockTest, BypassPassesTheInputDelayedByTheLatency) {
    constexpr double kRate = 44100;
    constexpr int32 kBlock = 256;
    // The switch fades between the two over a short time; after it the
    // output is the input, as late as the effect's own output.
    constexpr double kAfterTheFadeSeconds = 0.25;
    const auto check = [this](auto zero) {
        using Sample = decltype(zero);
        const auto plugin = Plugin();
        ASSERT_TRUE(plugin);
        ASSERT_TRUE(plugin->begin(kRate, kBlock, SampleSizeOf<Sample>()));
        Stereo<Sample> signal = TestSignal<Sample>(kRate, 1.0);
        // Kept as the reference, since `signal` is overwritten in place.
        const Stereo<Sample> input = signal;
        // Half a second of the effect, then the bypass at an offset.
        const std::size_t switchAt = static_cast<std::size_t>(kRate / 2) / kBlock * kBlock;
        RenderVst3(*plugin, input, signal, 0, switchAt, {kBlock});
        const auto changes = IPtr<ParameterChanges>::adopt(ParameterChanges::Make());
        // The bypass turns on at frame 100 of that block, which is frame 22116 overall.
        changes->add(ParamIds::kBypass, 100, 1);
        Sample* channels[] = {signal.left.data() + switchAt, signal.right.data() + switchAt};
        ASSERT_EQ(plugin->process(channels, channels, kBlock, changes.get()), kResultOk);
        // The rest plays in blocks of 256, 1 and 77 sizes, so the bypassed path is also run with
        // odd block sizes.
        RenderVst3(*plugin, input, signal, switchAt + kBlock, input.frames(), {kBlock, 1, 77});

        // A quarter of a second past the switch: 22016 + 11025 = 33041.
        const auto steady = switchAt + static_cast<std::size_t>(kAfterTheFadeSeconds * kRate);
        double largest = 0;
        for (std::size_t i = steady; i < input.frames(); ++i) {
            // Each output sample is compared with the input from kLatency frames earlier.
            largest = std::max(largest, std::fabs(static_cast<double>(signal.left[i]) - input.left[i - kLatency]));
            largest = std::max(largest, std::fabs(static_cast<double>(signal.right[i]) - input.right[i - kLatency]));
        }
        EXPECT_LE(largest, kTolerance) << (sizeof(Sample) == sizeof(float) ? "float" : "double");
        // No jump at the switch: neighbouring samples stay as close as the
        // tones' own steepest step allows.
        double steepest = 0;
        // Runs from the switch to the steady point, across the fade, and looks for the largest
        // jump between neighbouring samples.
        for (std::size_t i = switchAt; i < steady; ++i)
            steepest = std::max(steepest, std::fabs(static_cast<double>(signal.left[i]) - signal.left[i - 1]));
        EXPECT_LT(steepest, 0.1);
    };
    // Run once for each sample size.
    check(0.0f);
    check(0.0);
}

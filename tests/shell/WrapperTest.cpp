// The wrapper, its callback table and the host queries, driven directly with
// a scripted host callback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "effect/Sliders.h"
#include "effect/TMorvaEffect.h"
#include "runtime/HostQueries.h"
#include "runtime/Platform.h"
#include "shell/EffectCallbacks.h"
#include "shell/ParameterMapping.h"
#include "shell/VUvAZ.h"

namespace {

// State the scripted host callback reads and writes: the time record it hands out, whether it
// hands one out at all, the value argument of every time query in call order, and a count of
// I/O-changed notices.
struct ScriptedHost {
    VstTimeInfo time{};
    bool hasTime = true;
    std::vector<VstIntPtr> filters;
    int ioChanges = 0;
};
// Global because the callback is a free function with no user pointer. SetUp points it at the
// fixture's host and TearDown clears it, so a callback arriving after a test records nothing.
ScriptedHost* host = nullptr;

// Answers the version query with 2400, counts I/O changes and logs each time query's value. It
// returns the record's address, or 0 when hasTime is false, which plays a host without time
// information. Every other opcode gets 0.
VstIntPtr HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr value, void*, float) {
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterIOChanged && host) ++host->ioChanges;
    if (opcode == audioMasterGetTime && host) {
        host->filters.push_back(value);
        return host->hasTime ? reinterpret_cast<VstIntPtr>(&host->time) : 0;
    }
    return 0;
}

// An effect that counts its slider sections.
class CountingEffect : public TMorvaEffect {
public:
    // Counting slider-section runs lets the tests see when, and how often, changed sliders are
    // applied.
    void OnSlider() override { ++sliderRuns; }
    int sliderRuns = 0;
};

class WrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the wrapper is built so that callbacks made during construction already reach
        // this fixture's host.
        host = &scripted;
        effect = new CountingEffect;
        // The last argument is the slider table's size; the back link to the wrapper is set only
        // after construction.
        wrapper = std::make_unique<VUvAZ>(effect, MakeEffectCallbacks(), &HostCallback, 1,
                                          static_cast<VstInt32>(effect->sliderTable.size()));
        effect->wrapper = wrapper.get();
    }
    void TearDown() override { host = nullptr; }

    ScriptedHost scripted;
    CountingEffect* effect = nullptr;
    std::unique_ptr<VUvAZ> wrapper;
};

}  // namespace

TEST_F(WrapperTest, TimeQueriesReadTheHostsRecord) {
    scripted.time.tempo = 128;
    scripted.time.ppqPos = 16.5;
    scripted.time.timeSigNumerator = 7;
    scripted.time.timeSigDenominator = 8;
    scripted.time.flags = kVstTransportPlaying | kVstTransportRecording;
    EXPECT_EQ(VeSTGetTempo(wrapper.get()), 128);
    EXPECT_EQ(VeSTGetPpqPos(wrapper.get()), 16.5);
    EXPECT_EQ(VeSTIsPlaying(wrapper.get()), 1);
    EXPECT_EQ(VeSTIsRecording(wrapper.get()), 1);
    double tempo = 0, numerator = 0;
    // A null output pointer is accepted; the query answers 1 when the host gave a record.
    EXPECT_EQ(VeSTGetTimeSignature(wrapper.get(), &tempo, &numerator, nullptr), 1);
    EXPECT_EQ(tempo, 128);
    EXPECT_EQ(numerator, 7);
    // One value per query, in the order the five queries ran, so each query asked the host exactly
    // once.
    EXPECT_EQ(scripted.filters, (std::vector<VstIntPtr>{1024, 512, 2, 8, 9216}));

    // Without a record, the time-signature query answers 0 and leaves its outputs as they were
    // (tempo stays -1), and the other queries answer 0.
    scripted.hasTime = false;
    tempo = -1;
    EXPECT_EQ(VeSTGetTimeSignature(wrapper.get(), &tempo, nullptr, nullptr), 0);
    EXPECT_EQ(tempo, -1);
    EXPECT_EQ(VeSTGetTempo(wrapper.get()), 0);
    EXPECT_EQ(VeSTIsPlaying(wrapper.get()), 0);
}

TEST_F(WrapperTest, QueriesWithoutWrapperAnswerZero) {
    EXPECT_EQ(VeSTGetSampleRate(nullptr), 0);
    EXPECT_EQ(VeSTGetBlockSize(nullptr), 0);
    EXPECT_EQ(VeSTGetNumInputs(nullptr), 0);
    EXPECT_EQ(VeSTSetInitialDelay(nullptr, 5), 0);
    EXPECT_EQ(VeSTGetTimeSignature(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(VeSTRedraw(nullptr));
    EXPECT_EQ(VeSTMidiReceive(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    // With a wrapper but no host settings, the defaults are 44100 and 1024.
    EXPECT_EQ(VeSTGetSampleRate(wrapper.get()), 44100.0f);
    EXPECT_EQ(VeSTGetBlockSize(wrapper.get()), 1024);
}

TEST_F(WrapperTest, MidiRingWrapsAtAThousand) {
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.deltaFrames = 12;
    event.midiData[0] = static_cast<char>(144);
    event.midiData[1] = 60;
    event.midiData[2] = 100;
    VstEvents one{1, 0, {reinterpret_cast<VstEvent*>(&event), nullptr}};
    wrapper->processEvents(&one);

    std::int32_t delta = 0, status = 0, data1 = 0, data2 = 0;
    EXPECT_EQ(VeSTMidiReceive(wrapper.get(), &delta, &status, &data1, &data2), 1);
    EXPECT_EQ(delta, 12);
    // Status 144 stored in a char reads back as 144 - 256 = -112.
    EXPECT_EQ(status, -112);  // status bytes read as signed
    EXPECT_EQ(data1, 60);
    EXPECT_EQ(data2, 100);
    // An empty ring answers 0 and zeroes the outputs.
    EXPECT_EQ(VeSTMidiReceive(wrapper.get(), &delta, &status, &data1, &data2), 0);
    EXPECT_EQ(status, 0);

    for (int i = 0; i < 1001; ++i) wrapper->processEvents(&one);
    // One event was written and read, so both indices stand at 1; 1001 more writes give (1 + 1001)
    // mod 1000 = 2.
    EXPECT_EQ(wrapper->midiWriteIndex(), 2);  // 1 + 1001 wrapped at 1000
    EXPECT_NE(wrapper->midiWriteIndex(), wrapper->midiReadIndex());

    VstEvents garbage{-5, 0, {nullptr, nullptr}};
    // A negative event count still answers 1 and is not read as events.
    EXPECT_EQ(wrapper->processEvents(&garbage), 1);
}

// The host reads a change back at once; the audio sections and the slider
// section take it at the start of the next block, once however often it came.
TEST_F(WrapperTest, AChangeReachesTheAudioSectionsAtTheNextBlock) {
    const VstInt32 depth = ParameterOf(kFlutterDepthSlider);
    effect->sliderRuns = 0;
    // Set twice with the same value: the host reads 0.5 back at once, but the slider keeps 350 and
    // no slider section runs yet.
    EffectSetParameter(wrapper.get(), depth, 0.5f);
    EffectSetParameter(wrapper.get(), depth, 0.5f);
    EXPECT_FLOAT_EQ(EffectGetParameter(wrapper.get(), depth), 0.5f);
    EXPECT_EQ(effect->sliderRuns, 0);
    EXPECT_EQ(effect->slider[kFlutterDepthSlider], 350);
    // The first block start applies the change and runs the slider section; the second finds
    // nothing pending.
    effect->StartBlock();
    effect->StartBlock();
    EXPECT_EQ(effect->sliderRuns, 1);
    EXPECT_EQ(effect->slider[kFlutterDepthSlider], 500);
}

// The latency is in the descriptor before the host asks. A different one,
// asked for from the audio thread, waits for the user-interface thread's
// editor idle, which changes the descriptor and tells the host.
TEST_F(WrapperTest, ALatencyChangeReachesTheHostOnTheUserInterfaceThread) {
    EXPECT_EQ(wrapper->getAeffect()->initialDelay, TMorvaEffect::kLatencySamples);
    // Asking for the latency already reported answers 1, and the idle that follows sends no
    // notice.
    EXPECT_EQ(VeSTSetInitialDelay(wrapper.get(), TMorvaEffect::kLatencySamples), 1);
    wrapper->dispatcher(effEditIdle, 0, 0, nullptr, 0);
    EXPECT_EQ(scripted.ioChanges, 0);

    VeSTSetInitialDelay(wrapper.get(), 512);
    EXPECT_EQ(wrapper->getAeffect()->initialDelay, TMorvaEffect::kLatencySamples);
    EXPECT_EQ(scripted.ioChanges, 0);
    // The first idle updates the descriptor and notifies the host once; the second finds nothing
    // pending.
    wrapper->dispatcher(effEditIdle, 0, 0, nullptr, 0);
    wrapper->dispatcher(effEditIdle, 0, 0, nullptr, 0);
    EXPECT_EQ(wrapper->getAeffect()->initialDelay, 512);
    EXPECT_EQ(scripted.ioChanges, 1);
}

TEST_F(WrapperTest, ResumeRunsInitThenSlider) {
    effect->sliderRuns = 0;
    wrapper->dispatcher(effOpen, 0, 0, nullptr, 0);
    // The rate passed here is only stored; v.sampleRate stays 0 until effMainsChanged with value 1
    // resumes the effect.
    wrapper->dispatcher(effSetSampleRate, 0, 0, nullptr, 48000);
    EXPECT_EQ(effect->v.sampleRate, 0);  // stored, read at the next resume
    wrapper->dispatcher(effMainsChanged, 0, 1, nullptr, 0);
    EXPECT_EQ(effect->v.sampleRate, 48000);
    EXPECT_EQ(effect->sliderRuns, 1);
    EXPECT_EQ(effect->drawRate, 30);
}

namespace {

// An effect with one folder slider over a folder beside the module.
class FolderEffect : public TMorva {
public:
    explicit FolderEffect(const std::string& folder) {
        DefineSlider(3, nullptr, 1.5, 0, 1, 1, folder, "", "", "Sample");
    }
};

}  // namespace

TEST(FolderSlider, ListsFilesAndDisplaysTheChosenOne) {
    namespace fs = std::filesystem;
    // The random seed in the name gives each run its own folder beside the module, and the
    // slider's relative path resolves there.
    const std::string name = "folder_slider_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    const fs::path folder = fs::path(ModuleDirectory()) / name;
    fs::create_directories(folder);
    for (const char* file : {"one.wav", "two.wav", "three.wav"}) std::ofstream(folder / file) << "x";

    auto* effect = new FolderEffect(name + "/");
    VUvAZ wrapper(effect, MakeEffectCallbacks(), &HostCallback, 1, 1);
    effect->wrapper = &wrapper;
    const SliderRecord& record = effect->sliderTable[0];
    ASSERT_EQ(record.options.size(), 3u);
    EXPECT_EQ(record.maximum, 2);
    EXPECT_EQ(record.step, 0.5);
    // The scan of three files sets three options, a maximum of 2 and a step of 0.5, but keeps the
    // value 1.5; parameter 0 then displays options[1].
    EXPECT_EQ(effect->slider[3], 1.5);  // the value set before the scan stays
    char text[64];
    EffectGetParameterDisplay(&wrapper, 0, text);
    EXPECT_EQ(text, record.options[1]);
    fs::remove_all(folder);

    auto* empty = new FolderEffect("no_such_folder/");
    VUvAZ emptyWrapper(empty, MakeEffectCallbacks(), &HostCallback, 1, 1);
    empty->wrapper = &emptyWrapper;
    // A missing folder yields no options, so the values 0, 5 and -3, even when out of range, all
    // display the same placeholder.
    for (double value : {0.0, 5.0, -3.0}) {
        empty->sharedSliders.Set(3, value);
        EffectGetParameterDisplay(&emptyWrapper, 0, text);
        EXPECT_STREQ(text, "(No Data Files)");
    }
}

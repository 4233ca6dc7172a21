// The controller linked in: the processor's effect handed over through the
// host's message (and nothing else trusted), the editor's instance when
// there is none, and the editor's gestures reaching the host as edits.
#include <gtest/gtest.h>

#include <cmath>

#include "effect/Sliders.h"
#include "tests/vst3plugin/TestObjects.h"
#include "vst3plugin/Controller.h"
#include "vst3plugin/Identifiers.h"
#include "vst3plugin/Processor.h"

namespace {

using namespace testobjects;

// Each test initialises the processor, then the controller, against one host context; TearDown
// terminates them in reverse order.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(processor->initialize(host.get()), kResultOk);
        ASSERT_EQ(controller->initialize(host.get()), kResultOk);
    }
    void TearDown() override {
        controller->terminate();
        processor->terminate();
    }

    Owned<HostContext> host;
    Owned<Processor> processor;
    Owned<Controller> controller;
};

TEST_F(ControllerTest, TheEditorShowsTheProcessorsRunningEffect) {
    // Both directions are connected, as a host does; after that, editorEffect must give the
    // processor's own effect.
    ASSERT_EQ(controller->connect(processor.get()), kResultOk);
    ASSERT_EQ(processor->connect(controller.get()), kResultOk);
    HostedEffect* const shown = controller->editorEffect();
    ASSERT_NE(shown, nullptr);
    // A value the processor takes is the one the editor's effect holds.
    ProcessSetup setup{kRealtime, kSample32, 64, 48000};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(processor->setActive(true), kResultTrue);
    Owned<Changes> changes;
    // One point at offset 0 with normalised 0.625; the effect then holds 625, because depth maps
    // 0..1 onto 0..1000.
    changes->add(kFlutterDepthSlider, {{0, 0.625}});
    // No audio buses, only the parameter changes, so process has nothing to do but apply them.
    ProcessData data{};
    data.inputParameterChanges = changes.get();
    ASSERT_EQ(processor->process(data), kResultOk);
    EXPECT_EQ(shown->parameterValue(ParameterOf(kFlutterDepthSlider)), 625.0);
    processor->setActive(false);

    // The shown effect outlives the processor's release.
    processor->terminate();
    EXPECT_EQ(shown->parameterValue(ParameterOf(kFlutterDepthSlider)), 625.0);
}

TEST_F(ControllerTest, AHostSetValueIsInTheComponentsStateBeforeAnyBlock) {
    // Hosts save right after setting a value, before a block has carried it.
    ASSERT_EQ(controller->connect(processor.get()), kResultOk);
    ASSERT_EQ(processor->connect(controller.get()), kResultOk);
    // Set on the controller only, and no block is processed; getState must still include both
    // values.
    ASSERT_EQ(controller->setParamNormalized(kFlutterDepthSlider, 0.7), kResultOk);
    ASSERT_EQ(controller->setParamNormalized(kSpeedSlider, 1.0), kResultOk);
    Owned<MemoryStream> stream;
    ASSERT_EQ(processor->getState(stream.get()), kResultOk);
    // A fresh stream made from the bytes, so reading starts at the beginning.
    Owned<MemoryStream> saved(stream->bytes());
    // Never initialised or connected: setComponentState alone must give it the values.
    Owned<Controller> reloaded;
    ASSERT_EQ(reloaded->setComponentState(saved.get()), kResultOk);
    // 0.7 is compared within a few ulps, while 1.0, the switch's end, must come back exactly.
    EXPECT_DOUBLE_EQ(reloaded->getParamNormalized(kFlutterDepthSlider), 0.7);
    EXPECT_EQ(reloaded->getParamNormalized(kSpeedSlider), 1.0);
}

// With no connection, editorEffect builds its own instance from the controller's values: 0.7 shows
// as plain 7.0.
TEST_F(ControllerTest, WithoutTheProcessorTheEditorGetsAnInstanceWithTheControllersValues) {
    ASSERT_EQ(controller->setParamNormalized(kNoiseVolumeSlider, 0.7), kResultOk);
    HostedEffect* const shown = controller->editorEffect();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parameterValue(ParameterOf(kNoiseVolumeSlider)), 7.0);
    // Later host values reach it too.
    ASSERT_EQ(controller->setParamNormalized(kSpeedSlider, 1.0), kResultOk);
    EXPECT_EQ(shown->parameterValue(ParameterOf(kSpeedSlider)), kSpeed45Rpm);
    // Later calls return the same instance, not a new one.
    EXPECT_EQ(controller->editorEffect(), shown);
}

TEST_F(ControllerTest, OnlyThisModulesMessageWithALiveEffectIsTrusted) {
    // The right message ID, but attribute values that no effect of this module handed out; notify
    // refuses it, as it refuses null and a message with another ID.
    Owned<Message> forged;
    forged->setMessageID(vst3ids::kEffectMessageId);
    forged->getAttributes()->setInt(vst3ids::kEffectAttribute, 0x1234);
    forged->getAttributes()->setInt(vst3ids::kModuleAttribute, 0x5678);
    EXPECT_EQ(controller->notify(forged.get()), kResultFalse);
    EXPECT_EQ(controller->notify(nullptr), kResultFalse);
    Owned<Message> other;
    other->setMessageID("Other");
    EXPECT_EQ(controller->notify(other.get()), kResultFalse);
}

TEST_F(ControllerTest, EditorGesturesReachTheHostAsEditsWithTheVst3Ids) {
    Owned<EditRecorder> recorder;
    ASSERT_EQ(controller->setComponentHandler(recorder.get()), kResultOk);
    // The controller also acts as the editor's handler; gestures carry effect indices, which
    // ParameterOf gives for a slider, and reach the host under the slider's VST 3 id.
    EditorHandler& editor = *controller.get();
    editor.editorBeganEdit(ParameterOf(kSpeedSlider));
    editor.editorPerformedEdit(ParameterOf(kSpeedSlider), 1.0);
    editor.editorEndedEdit(ParameterOf(kSpeedSlider));
    // An index the effect doesn't have, and a value that isn't a number, go nowhere.
    editor.editorBeganEdit(99);
    editor.editorPerformedEdit(ParameterOf(kGateSlider), std::nan(""));
    const std::vector<Edit> expected = {{'b', kSpeedSlider, 0}, {'p', kSpeedSlider, 1.0}, {'e', kSpeedSlider, 0}};
    EXPECT_EQ(recorder->edits, expected);
    // The perform also updates the controller's own value.
    EXPECT_EQ(controller->getParamNormalized(kSpeedSlider), 1.0);
    controller->terminate();
}

TEST_F(ControllerTest, BadHostInputGetsADefinedAnswer) {
    String128 text{};
    // 3 is not a parameter id, and a null buffer is refused rather than written to.
    EXPECT_EQ(controller->getParamStringByValue(3, 0.5, text), kInvalidArgument);
    EXPECT_EQ(controller->getParamStringByValue(kSpeedSlider, 0.5, nullptr), kInvalidArgument);
    ParamValue value = 0;
    EXPECT_EQ(controller->getParamValueByString(kSpeedSlider, nullptr, value), kInvalidArgument);
    EXPECT_EQ(controller->setParamNormalized(kGateSlider, std::nan("")), kInvalidArgument);
    // An out-of-range 7.0 is accepted and clamped to 1.0.
    EXPECT_EQ(controller->setParamNormalized(kGateSlider, 7.0), kResultOk);
    EXPECT_EQ(controller->getParamNormalized(kGateSlider), 1.0);
    ParameterInfo info{};
    // kCount is 6, so index 6 is one past the last parameter.
    EXPECT_EQ(controller->getParameterInfo(6, info), kInvalidArgument);
    EXPECT_EQ(controller->setComponentState(nullptr), kResultFalse);
    // Only the editor is a view.
    EXPECT_EQ(controller->createView("other"), nullptr);
    EXPECT_EQ(controller->createView(nullptr), nullptr);
}

}  // namespace

// The VST 3 editor view as a Linux host drives it, under the test's private
// Xvfb: attached in the host's X window, idled by the host's run loop (the
// frame's, or the context's), shown exactly as the headless editor renders
// the same state, and pressed with real pointer input.
#include <gtest/gtest.h>  // before Xlib, whose macros GoogleTest can't take

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hosted/HostedEffect.h"
#include "tests/BuiltPlugin.h"
#include "tests/vst3editor/RecordingHandler.h"
#include "tests/vst3editor/TestRunLoop.h"
#include "tools/host/HeadlessEditor.h"
#include "tools/host/HostWindow.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/PointerInput.h"
#include "vst3plugin/EditorView.h"

using namespace Steinberg;

namespace {

// The editor's fixed size, which the window below exceeds by 80 by 60 so that the child's position
// and size can be checked.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr float kSampleRate = 44100;
constexpr std::int32_t kBlockSize = 512;
// How long the loop runs to let pending idles and events settle.
constexpr auto kSettle = std::chrono::milliseconds(60);
// X button 1; the parameters by VST 2.4 index.
constexpr unsigned kLeftButton = 1;
constexpr std::int32_t kSpeed = 0;
constexpr std::int32_t kFlutterDepth = 2;
constexpr std::int32_t kNoiseVolume = 3;

// Each test gets one resumed effect, a host window with real pointer input, a recording handler,
// and a view made with no context.
class EditorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        effect = HostedEffect::Create(kSampleRate, kBlockSize);
        ASSERT_TRUE(effect);
        effect->resume();
        std::string error;
        window = HostWindow::Create(kWidth + 80, kHeight + 60, error);
        ASSERT_TRUE(window) << error;
        input = PointerInput::Create(*window, error);
        ASSERT_TRUE(input) << error;
        // With a null context, only a frame's loop can drive this view's idle.
        view = IPtr<IPlugView>::adopt(CreateEditorView(*effect, handler, nullptr));
        ASSERT_TRUE(view);
    }

    void TearDown() override {
        // Removing and unframing before the resets lets the view unregister from the loop while
        // that loop still exists; the view was made from *effect, so it is dropped before the
        // effect.
        if (view) {
            view->removed();
            view->setFrame(nullptr);
        }
        view.reset();
        input.reset();
        window.reset();
        effect.reset();
    }

    // The host's usual order: frame, then attached in its window.
    tresult attach() {
        // The frame is set before attached so the view's timer and event handler register on the
        // frame's loop rather than on a context's.
        view->setFrame(frame.get());
        return view->attached(parent(), kPlatformTypeX11EmbedWindowID);
    }
    // The X window id travels as a pointer-sized value, the form the X11 embed platform type uses
    // for the parent.
    void* parent() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window->id())); }

    std::unique_ptr<HostedEffect> effect;
    RecordingHandler handler;
    IPtr<TestRunLoop> loop = TestRunLoop::Make();
    // The frame hands out this loop, on which the view registers its timer and its X descriptor.
    IPtr<TestFrame> frame = TestFrame::Make(loop);
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<PointerInput> input;
    IPtr<IPlugView> view;
};

TEST_F(EditorViewTest, OpensInTheParentAndShowsWhatTheHeadlessEditorRendersForTheSameState) {
    // Both instances set alike, away from the defaults: the VST 2.4 binary's
    // renders the reference.
    std::string error;
    const auto twin = HostedPlugin::Create(BuiltPluginLibrary(), HostSettings{}, error);
    ASSERT_TRUE(twin) << error;
    twin->start(kSampleRate, kBlockSize);
    for (const auto& [index, normalised] : {std::pair{kSpeed, 1.0f}, {kFlutterDepth, 0.64f}, {kNoiseVolume, 0.75f}}) {
        const SliderRecord& record = effect->parameter(index);
        // The normalised value is mapped into the slider's own range; for a slider from 0 to 1000,
        // 0.64 gives 640.
        effect->setParameterValue(index, record.minimum + normalised * (record.maximum - record.minimum));
        twin->setParameter(index, normalised);
    }
    HeadlessEditor headless(*twin);
    ASSERT_TRUE(headless.open());

    ViewRect size{-1, -1, -1, -1};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, kWidth);
    EXPECT_EQ(size.bottom - size.top, kHeight);
    ASSERT_EQ(attach(), kResultOk);
    const auto children = window->children();
    ASSERT_EQ(children.size(), 1u);
    XWindowAttributes attributes{};
    // The editor's child window must sit at the parent's origin with exactly the editor's size.
    ASSERT_TRUE(XGetWindowAttributes(window->display(), children[0], &attributes));
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    EXPECT_EQ(attributes.width, kWidth);
    EXPECT_EQ(attributes.height, kHeight);

    // Each timed idle paints one frame, and the logo's glow moves every
    // frame, so a frame too many or too few would show.
    for (int frameNumber = 1; frameNumber <= 3; ++frameNumber) {
        SCOPED_TRACE(frameNumber);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        // Only this explicit firing idles the view, so each pass paints exactly one frame after
        // the pause.
        loop->fireTimers();
        const auto expected = headless.render();
        ASSERT_EQ(expected.size(), std::size_t(kWidth) * kHeight * 4);
        const auto shown = window->capture(0, 0, kWidth, kHeight);
        ASSERT_EQ(shown.size(), expected.size());
        int differing = 0;
        // Pixels are 4 bytes; only the first three of each are compared, and each differing pixel
        // counts once.
        for (std::size_t i = 0; i < shown.size(); i += 4)
            differing += !std::equal(&shown[i], &shown[i] + 3, &expected[i]);
        EXPECT_EQ(differing, 0);
    }
    // No resize was requested, and setting parameters directly must not produce any gesture.
    EXPECT_EQ(frame->resizeRequests, 0);
    EXPECT_TRUE(handler.gestures.empty());
}

TEST_F(EditorViewTest, APressOn45IsOneGestureAndTheHostsOwnChangesAreNeverEchoed) {
    ASSERT_EQ(attach(), kResultOk);
    loop->runFor(kSettle);
    // The host's changes, between idles and from its audio thread meanwhile.
    effect->setParameterValue(kFlutterDepth, 600);
    // Fifty writes of noise volume values from 2 to 11, one per millisecond, race with the loop's
    // idles.
    std::thread automation([&] {
        for (int block = 0; block < 50; ++block) {
            effect->setParameterValue(kNoiseVolume, 2.0 + block % 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    loop->runFor(kSettle);
    automation.join();
    loop->runFor(kSettle);
    EXPECT_TRUE(handler.gestures.empty());

    // Where "45" lies, at the same point the bundle test uses.
    input->moveTo(130, 30);
    input->press(kLeftButton);
    // The drawing section reads the press at its next paint.
    EXPECT_TRUE(loop->runUntil([&] { return handler.performed(); }));
    input->release(kLeftButton);
    EXPECT_TRUE(loop->runUntil([&] { return handler.ended(); }));
    loop->runFor(kSettle);  // and nothing after it
    // Exactly one begin, one perform at 1.0 and one end, with no repeat while the button is held.
    EXPECT_EQ(handler.gestures, (std::vector<Gesture>{Begin(kSpeed), Perform(kSpeed, 1.0), End(kSpeed)}));
    EXPECT_EQ(effect->normalisedValue(kSpeed), 1.0);
}

TEST_F(EditorViewTest, ADragIsOneGestureOfManyValuesThatClosingTheViewEnds) {
    ASSERT_EQ(attach(), kResultOk);
    loop->runFor(kSettle);
    input->moveTo(100, 120);  // the noise volume's bar
    input->press(kLeftButton);
    // Begin and the first perform at the press point.
    ASSERT_TRUE(loop->runUntil([&] { return handler.gestures.size() >= 2; }));
    input->moveTo(300, 120);
    // Moving right brings a second perform with a higher value.
    ASSERT_TRUE(loop->runUntil([&] { return handler.gestures.size() >= 3; }));
    // Removing while the button is still held must end the gesture by itself, so the release after
    // it adds nothing.
    EXPECT_EQ(view->removed(), kResultOk);
    input->release(kLeftButton);

    // Begin, two performs and end; the second perform matches the effect's current noise volume.
    ASSERT_EQ(handler.gestures.size(), 4u);
    EXPECT_EQ(handler.gestures.front(), Begin(kNoiseVolume));
    EXPECT_EQ(handler.gestures[1].kind, Gesture::kPerform);
    EXPECT_EQ(handler.gestures[2], Perform(kNoiseVolume, effect->normalisedValue(kNoiseVolume)));
    EXPECT_LT(handler.gestures[1].value, handler.gestures[2].value);
    EXPECT_EQ(handler.gestures.back(), End(kNoiseVolume));
}

TEST_F(EditorViewTest, RemovedUnregistersEverythingAndAttachesAgain) {
    // Two rounds show that removal leaves the view able to attach again.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(attach(), kResultOk);
        // One idle timer and one descriptor, the editor's own X connection.
        EXPECT_EQ(loop->timers(), 1u);
        // The editor's own X connection, not the host's.
        EXPECT_EQ(loop->descriptors(), std::vector<int>{effect->editorEventDescriptor()});
        EXPECT_NE(effect->editorEventDescriptor(), ConnectionNumber(window->display()));
        loop->runFor(kSettle);
        EXPECT_EQ(window->children().size(), 1u);

        EXPECT_EQ(view->removed(), kResultOk);
        EXPECT_EQ(view->setFrame(nullptr), kResultOk);
        EXPECT_EQ(loop->eventHandlers(), 0u);
        EXPECT_EQ(loop->timers(), 0u);
        EXPECT_TRUE(window->children().empty());
        // A second removal has nothing to undo and is refused.
        EXPECT_EQ(view->removed(), kResultFalse);  // nothing left to remove
    }
}

TEST_F(EditorViewTest, TheIdleRunsOnTheFramesLoopElseTheContextsAndMovesWithTheFrame) {
    const auto contextLoop = TestRunLoop::Make();
    const auto context = TestFrame::Make(contextLoop);
    // This view replaces the fixture's, which was never attached, and gets a context whose loop is
    // used when no frame gives one.
    view = IPtr<IPlugView>::adopt(CreateEditorView(*effect, handler, context.get()));
    ASSERT_TRUE(view);

    // Attached before any frame: the context's loop.
    ASSERT_EQ(view->attached(parent(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(contextLoop->timers(), 1u);
    EXPECT_EQ(contextLoop->eventHandlers(), 1u);

    ASSERT_EQ(view->setFrame(frame.get()), kResultOk);
    // Setting a frame moves both registrations from the context's loop to the frame's.
    EXPECT_EQ(contextLoop->timers() + contextLoop->eventHandlers(), 0u);
    EXPECT_EQ(loop->timers(), 1u);
    EXPECT_EQ(loop->eventHandlers(), 1u);
    loop->runFor(kSettle);

    // A frame without a loop: back to the context's.
    const auto bare = TestFrame::Make({});
    ASSERT_EQ(view->setFrame(bare.get()), kResultOk);
    EXPECT_EQ(loop->timers() + loop->eventHandlers(), 0u);
    EXPECT_EQ(contextLoop->timers(), 1u);

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(contextLoop->timers() + contextLoop->eventHandlers(), 0u);
}

TEST_F(EditorViewTest, RefusesOtherWindowTypesASecondViewAndAnySize) {
    // Other platform types are refused, as are a lowercase spelling and an empty string, so the
    // type is matched exactly.
    for (const FIDString type : {kPlatformTypeHWND, kPlatformTypeWaylandSurfaceID, "x11embedwindowid", ""}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse);
        EXPECT_EQ(view->attached(parent(), type), kResultFalse);
    }
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kResultFalse);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    // A null parent is an invalid argument rather than a plain refusal.
    EXPECT_EQ(view->attached(nullptr, kPlatformTypeX11EmbedWindowID), kInvalidArgument);
    // An id that names no window.
    const auto noWindow = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window->id() + 0x1000));
    // A failed attach leaves no child window and no timer behind.
    EXPECT_EQ(view->attached(noWindow, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_TRUE(window->children().empty());
    EXPECT_EQ(loop->timers(), 0u);

    ASSERT_EQ(attach(), kResultOk);
    EXPECT_EQ(view->attached(parent(), kPlatformTypeX11EmbedWindowID), kResultFalse);  // already attached
    const IPtr<IPlugView> second = IPtr<IPlugView>::adopt(CreateEditorView(*effect, handler, nullptr));
    ASSERT_TRUE(second);
    // While one view shows the editor, another view of the same effect cannot attach.
    EXPECT_EQ(second->attached(parent(), kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ(window->children().size(), 1u);

    EXPECT_EQ(view->canResize(), kResultFalse);
    ViewRect wanted{10, 20, 900, 700};
    // The origin is kept and the size is forced to the editor's: 10, 20, 900, 700 becomes 10, 20,
    // 410, 320.
    EXPECT_EQ(view->checkSizeConstraint(&wanted), kResultOk);
    EXPECT_EQ(wanted.left, 10);
    EXPECT_EQ(wanted.top, 20);
    EXPECT_EQ(wanted.right, 10 + kWidth);
    EXPECT_EQ(wanted.bottom, 20 + kHeight);
    EXPECT_EQ(view->onSize(&wanted), kResultOk);
    ViewRect other{0, 0, kWidth * 2, kHeight};
    // onSize accepts only the fixed size; double the width is refused.
    EXPECT_EQ(view->onSize(&other), kResultFalse);
    // A one-element loop passing a null rect to each size call.
    for (ViewRect* none : {static_cast<ViewRect*>(nullptr)}) {
        EXPECT_EQ(view->getSize(none), kInvalidArgument);
        EXPECT_EQ(view->onSize(none), kInvalidArgument);
        EXPECT_EQ(view->checkSizeConstraint(none), kInvalidArgument);
    }

    const auto scale = IPtr<IPlugViewContentScaleSupport>::query(view.get());
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->setContentScaleFactor(1.0f), kResultOk);
    // Only a scale of 1.0 is accepted.
    EXPECT_EQ(scale->setContentScaleFactor(2.0f), kResultFalse);

    // Once the first is gone, the second may show the editor.
    EXPECT_EQ(view->removed(), kResultOk);
    // Once the first view is removed, the second may attach and remove in turn.
    EXPECT_EQ(second->attached(parent(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(second->removed(), kResultOk);
}

}  // namespace

// The editor as a Linux DAW opens it from the built bundle: processor and
// controller connected through the host's proxies and active, the view made
// by the controller's createView, framed with the host's run loop and
// attached in the host's X window. It shows what the headless editor renders
// for the same state, a press on "45" reaches the host's component handler as
// one edit on the user-interface thread, the value the host then passes to
// process is saved, and closing leaves nothing behind.
#include <gtest/gtest.h>  // before Xlib, whose macros GoogleTest can't take

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/BuiltPlugin.h"
#include "tests/vst3editor/TestRunLoop.h"
#include "tools/host/HeadlessEditor.h"
#include "tools/host/HostWindow.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/PointerInput.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/Vst3Module.h"
#include "tools/vst3host/Vst3Plugin.h"

using namespace Steinberg;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr float kSampleRate = 44100;
constexpr std::int32_t kBlockSize = 512;
constexpr auto kSettle = std::chrono::milliseconds(60);
// Long enough between two idles that each paints a frame.
constexpr auto kFramePause = std::chrono::milliseconds(40);
constexpr int kComparedFrames = 3;
constexpr unsigned kLeftButton = 1;
// Where "45" lies in the editor, which sits at the host window's origin.
constexpr int k45X = 130;
constexpr int k45Y = 30;
// The speed: VST 3 parameter id 1, VST 2.4 index 0, chunk word 1.
constexpr Vst::ParamID kSpeedId = 1;
constexpr VstInt32 kSpeedIndex = 0;
constexpr std::size_t kSpeedWord = 1;
constexpr float k45Rpm = 1.0f;
// Other settings away from their defaults, by VST 2.4 index.
constexpr VstInt32 kFlutterLinkIndex = 1;
constexpr VstInt32 kFlutterDepthIndex = 2;
constexpr VstInt32 kNoiseVolumeIndex = 3;

float ChunkWord(const std::vector<std::uint8_t>& chunk, std::size_t word) {
    float value = 0;
    if ((word + 1) * sizeof value <= chunk.size())
        std::memcpy(&value, chunk.data() + word * sizeof value, sizeof value);
    return value;
}

class BundleEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        module = Vst3Module::Load(SPINDREL_VST3_BUNDLE, error);
        ASSERT_TRUE(module) << error;
        plugin = Vst3Plugin::Create(*module, error);
        ASSERT_TRUE(plugin) << error;
        ASSERT_TRUE(plugin->begin(kSampleRate, kBlockSize));
        window = HostWindow::Create(kWidth + 80, kHeight + 60, error);
        ASSERT_TRUE(window) << error;
        input = PointerInput::Create(*window, error);
        ASSERT_TRUE(input) << error;
    }

    void TearDown() override {
        if (view) {
            view->removed();
            view->setFrame(nullptr);
        }
        // The view, then the effect, then the module: a DAW's order.
        view.reset();
        plugin.reset();
        module.reset();
    }

    // The host's order: the view asked for, its platform and size checked,
    // framed, then attached in the host's window.
    void open() {
        view = IPtr<IPlugView>::adopt(plugin->controller()->createView(Vst::kEditorViewName));
        ASSERT_TRUE(view);
        ASSERT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
        ViewRect size{-1, -1, -1, -1};
        ASSERT_EQ(view->getSize(&size), kResultOk);
        EXPECT_EQ(size.right - size.left, kWidth);
        EXPECT_EQ(size.bottom - size.top, kHeight);
        ASSERT_EQ(view->setFrame(frame.get()), kResultOk);
        const auto parent = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window->id()));
        ASSERT_EQ(view->attached(parent, kPlatformTypeX11EmbedWindowID), kResultOk);
        ASSERT_EQ(window->children().size(), 1u);
    }

    std::unique_ptr<Vst3Module> module;
    std::unique_ptr<Vst3Plugin> plugin;
    IPtr<TestRunLoop> loop = TestRunLoop::Make();
    IPtr<TestFrame> frame = TestFrame::Make(loop);
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<PointerInput> input;
    IPtr<IPlugView> view;
};

TEST_F(BundleEditorTest, ShowsWhatTheHeadlessEditorRendersForTheSameState) {
    // The VST 2.4 binary's preset, loaded into the bundle's effect as a DAW
    // loads a project: the VST 2.4 instance renders the reference.
    std::string error;
    const auto twin = HostedPlugin::Create(BuiltPluginLibrary(), HostSettings{}, error);
    ASSERT_TRUE(twin) << error;
    twin->start(kSampleRate, kBlockSize);
    for (const auto& [index, normalised] : {std::pair{kSpeedIndex, k45Rpm},
                                            {kFlutterLinkIndex, 0.0f},
                                            {kFlutterDepthIndex, 0.64f},
                                            {kNoiseVolumeIndex, 0.75f}})
        twin->setParameter(index, normalised);
    ASSERT_EQ(plugin->loadState(twin->getChunk()), kResultOk);
    HeadlessEditor headless(*twin);
    ASSERT_TRUE(headless.open());

    ASSERT_NO_FATAL_FAILURE(open());
    // Each timed idle paints one frame, and the logo's glow moves every
    // frame, so a frame too many or too few would show.
    for (int frameNumber = 1; frameNumber <= kComparedFrames; ++frameNumber) {
        SCOPED_TRACE(frameNumber);
        std::this_thread::sleep_for(kFramePause);
        loop->fireTimers();
        const auto expected = headless.render();
        ASSERT_EQ(expected.size(), std::size_t(kWidth) * kHeight * 4);
        const auto shown = window->capture(0, 0, kWidth, kHeight);
        ASSERT_EQ(shown.size(), expected.size());
        int differing = 0;
        for (std::size_t i = 0; i < shown.size(); i += 4)
            differing += !std::equal(&shown[i], &shown[i] + 3, &expected[i]);
        EXPECT_EQ(differing, 0);
    }
    EXPECT_TRUE(plugin->handler().calls().empty());
}

TEST_F(BundleEditorTest, APressOn45IsAnEditAtTheHostThatProcessAndTheStateCarry) {
    ASSERT_EQ(ChunkWord(plugin->componentState(), kSpeedWord), 0.0f);  // 33 1/3 by default
    ASSERT_NO_FATAL_FAILURE(open());
    loop->runFor(kSettle);
    ComponentHandler& host = plugin->handler();
    EXPECT_TRUE(host.calls().empty());

    input->moveTo(k45X, k45Y);
    input->press(kLeftButton);
    const auto ended = [&] {
        const auto calls = host.calls();
        return !calls.empty() && calls.back().kind == HandlerCall::Kind::kEndEdit;
    };
    // The drawing section reads the press at its next paint.
    EXPECT_TRUE(loop->runUntil([&] { return host.calls().size() >= 2; }));
    input->release(kLeftButton);
    EXPECT_TRUE(loop->runUntil(ended));
    loop->runFor(kSettle);  // and nothing after it

    const auto calls = host.calls();
    using Kind = HandlerCall::Kind;
    const std::vector<std::pair<Kind, Vst::ParamValue>> expected{
        {Kind::kBeginEdit, 0}, {Kind::kPerformEdit, k45Rpm}, {Kind::kEndEdit, 0}};
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, expected[i].first);
        EXPECT_EQ(calls[i].id, kSpeedId);
        if (calls[i].kind == Kind::kPerformEdit) {
            EXPECT_EQ(calls[i].value, expected[i].second);
        }
        EXPECT_EQ(calls[i].thread, std::this_thread::get_id());
    }
    EXPECT_EQ(plugin->controller()->getParamNormalized(kSpeedId), k45Rpm);

    // The host passes the edit on to the next block, as it does every edit.
    const auto changes = IPtr<ParameterChanges>::adopt(ParameterChanges::Make());
    for (const HandlerCall& call : calls)
        if (call.kind == Kind::kPerformEdit) changes->add(call.id, 0, call.value);
    std::vector<float> left(kBlockSize), right(kBlockSize);
    float* channels[] = {left.data(), right.data()};
    ASSERT_EQ(plugin->process(channels, channels, kBlockSize, changes.get()), kResultOk);
    EXPECT_EQ(ChunkWord(plugin->componentState(), kSpeedWord), k45Rpm);

    // Closing: nothing of the editor left in the host's loop or window, and
    // no reference left anywhere.
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(view->setFrame(nullptr), kResultOk);
    EXPECT_EQ(view.take()->release(), 0u);
    EXPECT_EQ(loop->timers(), 0u);
    EXPECT_EQ(loop->eventHandlers(), 0u);
    EXPECT_TRUE(window->children().empty());
    const Teardown counts = plugin->close();
    EXPECT_EQ(counts.component, 0u);
    EXPECT_EQ(counts.controller, 0u);
    EXPECT_EQ(counts.proxies, 0u);
    EXPECT_EQ(counts.handler, 0u);
}

}  // namespace

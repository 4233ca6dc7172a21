// The editor as a Linux DAW sees it: opened into the host's X window by id,
// painted from the host's idle calls, driven by real pointer input, closed
// and reopened; and every request a careless host may send.
#include "tests/editor/EditorFixture.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <thread>

#include "effect/Sliders.h"
#include "tools/host/HeadlessEditor.h"
#include "tools/host/PaintRecorder.h"

// The sanitizers keep freed memory in quarantine, so the resident size
// says nothing there.
#include "tests/Sanitized.h"

namespace {

constexpr VstInt32 kSpeed = ParameterOf(kSpeedSlider);

// The host's own Xlib error handler: the editor must neither replace it for
// good nor hand it errors of its own.
int hostErrors = 0;
int CountHostError(Display*, XErrorEvent*) {
    ++hostErrors;
    return 0;
}

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class EditorWindowTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        hostErrors = 0;
        previousHandler = XSetErrorHandler(&CountHostError);
    }
    void TearDown() override {
        EditorTest::TearDown();
        EXPECT_EQ(XSetErrorHandler(previousHandler), &CountHostError);
        EXPECT_EQ(hostErrors, 0);
    }

    std::vector<std::uint8_t> pixelAt(int x, int y) const { return window->capture(x, y, 1, 1); }

    XErrorHandler previousHandler = nullptr;
};

const std::vector<std::uint8_t> kHostBackground = {0x30, 0x60, 0x90, 255};

TEST_F(EditorWindowTest, OpensInsideTheHostWindowAndClosesWithoutATrace) {
    const ERect rect = editor->rect();
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.bottom, kHeight);
    EXPECT_EQ(rect.right, kWidth);

    ASSERT_EQ(editor->open(), 1);
    const auto children = window->children();
    ASSERT_EQ(children.size(), 1u);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(window->display(), children[0], &attributes));
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    EXPECT_EQ(attributes.width, kWidth);
    EXPECT_EQ(attributes.height, kHeight);

    idleFor(100);
    // Painted inside, corner to corner; the host's window untouched outside.
    for (auto [x, y] : {std::pair{0, 0}, {399, 299}, {200, 150}}) {
        EXPECT_NE(pixelAt(x, y), kHostBackground) << x << "," << y;
    }
    EXPECT_EQ(pixelAt(400, 0), kHostBackground);
    EXPECT_EQ(pixelAt(0, 300), kHostBackground);

    EXPECT_EQ(editor->close(), 0);
    EXPECT_TRUE(window->children().empty());
}

TEST_F(EditorWindowTest, WindowShowsExactlyWhatTheHeadlessEditorRenders) {
    // A second instance in the same state renders the same frames in memory.
    std::string error;
    auto twin = HostedPlugin::Create(Library(), HostSettings{}, error);
    ASSERT_TRUE(twin) << error;
    twin->start(44100, 512);
    HeadlessEditor headless(*twin);
    ASSERT_TRUE(headless.open());

    auto recorder = PaintRecorder::Start(error);
    ASSERT_TRUE(recorder) << error;
    ASSERT_EQ(editor->open(), 1);
    // Each idle here paints one frame: the first for the window's exposure,
    // the next ones for the effect's timed redraw. The logo's glow moves
    // every frame, so a frame too many or too few would show.
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        editor->idle();
        const auto expected = headless.render();
        ASSERT_EQ(expected.size(), std::size_t(kWidth) * kHeight * 4);
        const auto shown = editorPixels();
        int differing = 0;
        for (std::size_t i = 0; i < shown.size(); i += 4) {
            differing += !std::equal(&shown[i], &shown[i] + 3, &expected[i]);
        }
        EXPECT_EQ(differing, 0);
    }
    EXPECT_EQ(recorder->stop().size(), 3u);
}

TEST_F(EditorWindowTest, PressOn45SwitchesTheSpeed) {
    ASSERT_EQ(editor->open(), 1);
    idleFor(50);
    ASSERT_EQ(plugin->getParameter(kSpeed), 0.0f);
    input->moveTo(130, 30);
    input->press(1);
    // The drawing section reads the press at its next paint.
    EXPECT_TRUE(idleUntil([&] { return plugin->getParameter(kSpeed) == 1.0f; }));
    input->release(1);
    idleFor(50);
    EXPECT_EQ(plugin->getParameter(kSpeed), 1.0f);
}

TEST_F(EditorWindowTest, PressWithAModifierHitsNoControl) {
    ASSERT_EQ(editor->open(), 1);
    idleFor(50);
    for (KeySym key : {XK_Shift_L, XK_Control_L, XK_Alt_L}) {
        SCOPED_TRACE(key);
        input->moveTo(130, 30);
        input->holdKey(key);
        input->press(1);
        idleFor(80);
        input->release(1);
        input->releaseKey(key);
        idleFor(50);
        EXPECT_EQ(plugin->getParameter(kSpeed), 0.0f);
    }
}

TEST_F(EditorWindowTest, DragOnTheVolumeBarFollowsBeyondTheWindowUntilRelease) {
    ASSERT_EQ(editor->open(), 1);
    idleFor(50);
    input->moveTo(200, 120);
    input->press(1);
    EXPECT_TRUE(idleUntil([&] { return plugin->parameterDisplay(3) == "5.04"; }));  // (200 - 20) * 0.028

    // Dragged right in steps, out of the bar at 390 and out of the window at
    // 400: the value follows to the clamp and stays there.
    const struct {
        int x;
        const char* shown;
    } steps[] = {{240, "6.16"}, {300, "7.84"}, {360, "9.52"}, {380, "10.00"}, {420, "10.00"}, {500, "10.00"}};
    for (const auto& step : steps) {
        input->moveTo(step.x, 120);
        EXPECT_TRUE(idleUntil([&] { return plugin->parameterDisplay(3) == step.shown; })) << step.x;
    }
    // Back over the bar from outside, still held: it follows again.
    input->moveTo(300, 120);
    EXPECT_TRUE(idleUntil([&] { return plugin->parameterDisplay(3) == "7.84"; }));

    // Released far outside the window: the editor saw it, so moving back
    // over the bar no longer drags.
    input->moveTo(500, 340);
    idleFor(50);
    input->release(1);
    idleFor(50);
    input->moveTo(250, 120);
    idleFor(100);
    EXPECT_EQ(plugin->parameterDisplay(3), "7.84");
}

TEST_F(EditorWindowTest, IdleEvery10MsRepaintsAtMostEvery33Ms) {
    ASSERT_EQ(editor->open(), 1);
    idleFor(100);
    std::string error;
    auto recorder = PaintRecorder::Start(error);
    ASSERT_TRUE(recorder) << error;
    idleFor(1000);
    const auto paints = recorder->stop();
    RecordProperty("paints_per_second", static_cast<int>(paints.size()));
    EXPECT_LE(paints.size(), 31u);  // 1000 ms / 33.3 ms, plus the one at the start
    EXPECT_GE(paints.size(), 10u);  // and it does keep painting
    // The same in any tenth of a second: a burst of paints would show. The
    // server stamps each image as it arrives, a few milliseconds late on a
    // busy machine, so single gaps may look a little shorter than 33 ms.
    Time shortest = 1000;
    for (std::size_t i = 0; i < paints.size(); ++i) {
        const auto within =
            std::count_if(paints.begin() + i, paints.end(), [&](Time t) { return t - paints[i] < 100; });
        EXPECT_LE(within, 4) << "from paint " << i;
        if (i > 0) shortest = std::min(shortest, paints[i] - paints[i - 1]);
    }
    RecordProperty("shortest_gap_ms", static_cast<int>(shortest));
}

TEST_F(EditorWindowTest, HundredOpenCloseCyclesLeaveNoWindowAndNoGrowth) {
    auto cycle = [&] {
        ASSERT_EQ(editor->open(), 1);
        idleFor(20);
        editor->close();
        ASSERT_TRUE(window->children().empty());
    };
    for (int i = 0; i < 5; ++i) cycle();  // caches of Xlib and the renderer fill once
    const long before = ResidentKilobytes();
    for (int i = 0; i < 100; ++i) cycle();
    const long after = ResidentKilobytes();
    RecordProperty("rss_before_kb", static_cast<int>(before));
    RecordProperty("rss_after_kb", static_cast<int>(after));
#ifndef SPINDREL_SANITIZED
    EXPECT_LT(after - before, 256) << before << " kB before, " << after << " kB after";
#endif
}

TEST_F(EditorWindowTest, CarelessRequestsGetDefinedAnswers) {
    EXPECT_EQ(plugin->dispatch(effEditClose), 0);  // never opened
    plugin->dispatch(effEditIdle);                 // no window
    EXPECT_EQ(plugin->dispatch(effEditOpen, 0, 0, nullptr), 0);
    EXPECT_EQ(plugin->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(0x7FFFFFF)), 0);  // no such window
    plugin->dispatch(effEditIdle);
    EXPECT_EQ(plugin->dispatch(effEditClose), 0);
    EXPECT_TRUE(window->children().empty());

    // Opened twice without a close: the first window goes, one remains.
    ASSERT_EQ(editor->open(), 1);
    EXPECT_EQ(editor->open(), 1);
    idleFor(50);
    EXPECT_EQ(window->children().size(), 1u);
    EXPECT_EQ(editor->close(), 0);
    EXPECT_EQ(plugin->dispatch(effEditClose), 0);
    EXPECT_TRUE(window->children().empty());
}

TEST_F(EditorWindowTest, HostWindowDestroyedBeforeCloseIsQuiet) {
    ASSERT_EQ(editor->open(), 1);
    idleFor(50);
    window->destroy();
    idleFor(50);
    EXPECT_EQ(editor->close(), 0);
}

TEST_F(EditorWindowTest, LostConnectionLeavesTheHostRunningAndReopenWorks) {
    ASSERT_EQ(editor->open(), 1);
    idleFor(50);
    // The server drops the editor's connection, as when it restarts.
    XKillClient(window->display(), window->children().at(0));
    XSync(window->display(), False);
    idleFor(50);
    EXPECT_EQ(editor->close(), 0);

    ASSERT_EQ(editor->open(), 1);
    idleFor(100);
    EXPECT_EQ(window->children().size(), 1u);
    EXPECT_NE(pixelAt(200, 150), kHostBackground);
}

}  // namespace

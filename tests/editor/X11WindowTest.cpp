// The X11 child window on its own: creation against good and bad parents,
// pixels on screen, exposure, the pointer and its capture, and failures that
// must stay inside the window (destroyed parent, killed connection) without
// touching the host's Xlib error handlers.
// GoogleTest before Xlib, whose None and Bool macros it can't take.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gui/x11/ButtonWord.h"
#include "gui/x11/X11Window.h"
#include "gui/x11/XErrorTrap.h"
#include "tools/host/HostWindow.h"
#include "tools/host/PointerInput.h"

namespace {

struct Event {
    enum Kind { Exposed, Down, Up, Moved } kind;
    int x = 0;
    int y = 0;
    std::int32_t buttons = 0;
};

class EventLog : public X11WindowEvents {
public:
    void windowExposed() override { events.push_back({Event::Exposed}); }
    void windowMouseDown(int x, int y, std::int32_t buttons) override { add(Event::Down, x, y, buttons); }
    void windowMouseUp(int x, int y, std::int32_t buttons) override { add(Event::Up, x, y, buttons); }
    void windowMouseMoved(int x, int y, std::int32_t buttons) override { add(Event::Moved, x, y, buttons); }
    void add(Event::Kind kind, int x, int y, std::int32_t buttons) { events.push_back({kind, x, y, buttons}); }
    int count(Event::Kind kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
    const Event* last(Event::Kind kind) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->kind == kind) return &*it;
        }
        return nullptr;
    }
    std::vector<Event> events;
};

// The host's own error handler: the window must never replace it for good
// nor feed it errors of its own connection.
int hostErrors = 0;
int HostErrorHandler(Display*, XErrorEvent*) {
    ++hostErrors;
    return 0;
}

class X11WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        host = HostWindow::Create(480, 360, error);
        ASSERT_TRUE(host) << error;
        input = PointerInput::Create(*host, error);
        ASSERT_TRUE(input) << error;
        hostErrors = 0;
        previousHandler = XSetErrorHandler(&HostErrorHandler);
    }
    void TearDown() override {
        // Still the host's handler: nothing we did left its own in place.
        EXPECT_EQ(XSetErrorHandler(previousHandler), &HostErrorHandler);
        EXPECT_EQ(hostErrors, 0);
    }

    // Pumps the window until the log satisfies `done`, for at most `limit`:
    // the server hands events over asynchronously.
    bool pumpUntil(X11Window& window, const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(1)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            window.pumpEvents(log);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::unique_ptr<HostWindow> host;
    std::unique_ptr<PointerInput> input;
    XErrorHandler previousHandler = nullptr;
    EventLog log;
};

TEST_F(X11WindowTest, RefusesBadParentsAndSizesWithoutLeavingAWindow) {
    struct Case {
        Window parent;
        int width;
        int height;
    } const cases[] = {
        {None, 400, 300},     {0x7FFFFFF, 400, 300},  // no such window
        {1, 400, 300},                                // an id no client owns
        {host->id(), 0, 300}, {host->id(), 400, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        EXPECT_EQ(X11Window::Create(c.parent, c.width, c.height), nullptr);
    }
    EXPECT_TRUE(host->children().empty());
}

TEST_F(X11WindowTest, IsAChildAtTheOriginUntilDestroyed) {
    auto window = X11Window::Create(host->id(), 400, 300);
    ASSERT_TRUE(window);
    EXPECT_EQ(host->children(), std::vector<Window>{window->id()});
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(host->display(), window->id(), &attributes));
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    EXPECT_EQ(attributes.width, 400);
    EXPECT_EQ(attributes.height, 300);
    EXPECT_EQ(attributes.map_state, IsViewable);
    window.reset();
    EXPECT_TRUE(host->children().empty());
}

TEST_F(X11WindowTest, ReportsItsFirstExposureAndShowsPresentedPixelsExactly) {
    auto window = X11Window::Create(host->id(), 400, 300);
    ASSERT_TRUE(window);
    ASSERT_TRUE(pumpUntil(*window, [&] { return log.count(Event::Exposed) > 0; }));

    // Every pixel different, so a swapped channel or a shifted row shows.
    std::vector<std::uint8_t> rgba(400 * 300 * 4);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            std::uint8_t* p = &rgba[(y * 400 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = 255;
        }
    }
    window->present(rgba.data());
    EXPECT_EQ(host->capture(0, 0, 400, 300), rgba);
    // Outside the editor the host's own background is untouched.
    const auto beside = host->capture(400, 0, 1, 1);
    EXPECT_EQ(beside, (std::vector<std::uint8_t>{0x30, 0x60, 0x90, 255}));
}

TEST_F(X11WindowTest, DragBeyondTheWindowKeepsComingUntilRelease) {
    auto window = X11Window::Create(host->id(), 400, 300);
    ASSERT_TRUE(window);
    input->moveTo(200, 120);
    input->press(1);
    ASSERT_TRUE(pumpUntil(*window, [&] { return log.count(Event::Down) == 1; }));
    EXPECT_EQ(log.last(Event::Down)->x, 200);
    EXPECT_EQ(log.last(Event::Down)->y, 120);
    EXPECT_EQ(log.last(Event::Down)->buttons, kWordLeft);
    window->holdPointer();  // as the frame does after a handled press

    // Beyond the right edge (still inside the host's window) and beyond the
    // host's window altogether: both still reach the editor.
    input->moveTo(450, 120);
    ASSERT_TRUE(pumpUntil(*window, [&] { return log.last(Event::Moved) && log.last(Event::Moved)->x == 450; }));
    input->moveTo(700, 340);
    ASSERT_TRUE(pumpUntil(*window, [&] { return log.last(Event::Moved)->x == 700; }));
    EXPECT_EQ(log.last(Event::Moved)->y, 340);
    EXPECT_EQ(log.last(Event::Moved)->buttons, kWordLeft);

    input->release(1);
    ASSERT_TRUE(pumpUntil(*window, [&] { return log.count(Event::Up) == 1; }));
    EXPECT_EQ(log.last(Event::Up)->x, 700);
    EXPECT_EQ(log.last(Event::Up)->buttons, 0);
    window->releasePointer();

    // Let go: moves outside no longer arrive, moves inside do.
    const auto seen = log.events.size();
    input->moveTo(460, 200);
    pumpUntil(
        *window, [] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(log.events.size(), seen);
    input->moveTo(10, 20);
    ASSERT_TRUE(pumpUntil(*window, [&] { return log.last(Event::Moved)->x == 10; }));
    EXPECT_EQ(log.last(Event::Moved)->buttons, 0);
}

TEST_F(X11WindowTest, HeldPointerComesFromAnywhereUntilReleased) {
    auto window = X11Window::Create(host->id(), 400, 300);
    ASSERT_TRUE(window);
    input->moveTo(100, 100);
    window->holdPointer();
    input->moveTo(700, 340);
    ASSERT_TRUE(pumpUntil(*window, [&] { return log.last(Event::Moved) && log.last(Event::Moved)->x == 700; }));
    window->releasePointer();
    window->releasePointer();  // a second release is harmless
    const auto seen = log.events.size();
    input->moveTo(650, 300);
    pumpUntil(
        *window, [] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(log.events.size(), seen);
}

TEST_F(X11WindowTest, TellsButtonsAndModifiersAndIgnoresTheWheel) {
    auto window = X11Window::Create(host->id(), 400, 300);
    ASSERT_TRUE(window);
    input->moveTo(50, 60);
    input->holdKey(XK_Shift_L);
    input->press(3);
    input->press(1);  // a second button while the first is held
    input->release(3);
    input->release(1);
    input->releaseKey(XK_Shift_L);
    input->press(4);  // wheel
    input->release(4);
    input->holdKey(XK_Control_L);
    input->holdKey(XK_Alt_L);
    input->press(2);
    input->release(2);
    input->releaseKey(XK_Alt_L);
    input->releaseKey(XK_Control_L);
    ASSERT_TRUE(pumpUntil(*window, [&] { return log.count(Event::Up) == 3; }));

    std::vector<std::int32_t> downs, ups;
    for (const Event& e : log.events) {
        if (e.kind == Event::Down) downs.push_back(e.buttons);
        if (e.kind == Event::Up) ups.push_back(e.buttons);
    }
    EXPECT_EQ(downs, (std::vector<std::int32_t>{kWordRight | kWordShift, kWordRight | kWordLeft | kWordShift,
                                                kWordMiddle | kWordControl | kWordAlt}));
    EXPECT_EQ(ups, (std::vector<std::int32_t>{kWordLeft | kWordShift, kWordShift, kWordControl | kWordAlt}));
}

TEST_F(X11WindowTest, OutlivesTheHostsWindowQuietly) {
    auto window = X11Window::Create(host->id(), 400, 300);
    ASSERT_TRUE(window);
    host->destroy();
    std::vector<std::uint8_t> rgba(400 * 300 * 4, 255);
    window->present(rgba.data());
    window->pumpEvents(log);
    EXPECT_TRUE(window->usable());
    window.reset();  // its own destroy fails on the server, harmlessly
}

TEST_F(X11WindowTest, SurvivesALostConnection) {
    auto window = X11Window::Create(host->id(), 400, 300);
    ASSERT_TRUE(window);
    // The server drops the window's client, as when it shuts down.
    XKillClient(host->display(), window->id());
    XSync(host->display(), False);
    EXPECT_TRUE(host->children().empty());
    ASSERT_TRUE(pumpUntil(*window, [&] { return !window->usable(); }));
    std::vector<std::uint8_t> rgba(400 * 300 * 4, 255);
    window->present(rgba.data());
    window->pumpEvents(log);
    window.reset();
}

TEST_F(X11WindowTest, TrapKeepsItsOwnErrorsAndPassesTheHostsOn) {
    Display* ours = XOpenDisplay(nullptr);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_TRUE(ours && other);
    {
        XErrorTrap outer(other);
        XErrorTrap trap(ours);
        XMapWindow(ours, 0x7FFFFFF);  // no such window
        EXPECT_FALSE(trap.sync());
        XMapWindow(other, 0x7FFFFFF);
        EXPECT_FALSE(outer.sync());  // the outer trap's display, caught by it
        // A host bug on its own connection, read while the traps are set.
        XMapWindow(host->display(), 0x7FFFFFF);
        XSync(host->display(), False);
        EXPECT_EQ(hostErrors, 1);
    }
    hostErrors = 0;
    {
        XErrorTrap clean(ours);
        XMapWindow(ours, host->id());  // fine: the window exists
        EXPECT_TRUE(clean.sync());
    }
    XCloseDisplay(other);
    XCloseDisplay(ours);
}

}  // namespace

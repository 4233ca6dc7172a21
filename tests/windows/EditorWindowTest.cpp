// The editor's Win32 window under a stand-in host window: what Windows sees
// of it, its picture, its mouse handling and its teardown.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gui/CDrawContext.h"
#include "gui/CFrame.h"
#include "gui/CView.h"
#include "gui/SharedPointer.h"
#include "gui/win32/Win32ButtonWord.h"
#include "gui/win32/Win32FrameBackend.h"

namespace {

// Checks the Win32 child window that Win32FrameBackend makes for the editor, under a host child
// window inside one shared top-level popup. For each test the fixture creates the host window and
// has the backend create its window inside it. It then hands the backend to a CFrame holding a
// RecordingView, which paints one orange rectangle and records every mouse event it gets. Tests
// send window messages straight to the backend's window and compare the recorded events, pixels,
// capture owner, class registration and COM state with what is expected. The frame owns the
// backend, so releasing the frame destroys the window.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
const CColor kOrange{255, 128, 0, 255};  // red and blue differ, so a swap shows

struct MouseEvent {
    char kind;  // 'd'own, 'u'p, 'm'oved
    double x, y;
    std::int32_t buttons;
    // Coordinates are compared exactly, since the messages carry whole pixels.
    bool operator==(const MouseEvent& o) const {
        return kind == o.kind && x == o.x && y == o.y && buttons == o.buttons;
    }
};

// Lets gtest print MouseEvent values when a vector comparison fails.
std::ostream& operator<<(std::ostream& out, const MouseEvent& e) {
    return out << e.kind << '(' << e.x << ", " << e.y << ", " << e.buttons << ')';
}

// Paints one orange block and keeps every mouse event, taking each press.
class RecordingView : public CView {
public:
    // Covers the whole frame, so every mouse message to the window reaches this view.
    explicit RecordingView(std::vector<MouseEvent>& events) : CView({0, 0, kWidth, kHeight}), events_(events) {}
    void draw(CDrawContext* context) override {
        context->setFillColor(kOrange);
        // Fills x from 10 to 110 and y from 10 to 60, so pixel (20, 20) is orange and (300, 200)
        // shows the frame's background.
        context->drawRect({10, 10, 110, 60}, kDrawFilled);
    }
    std::int32_t onMouseDown(const CPoint& p, std::int32_t buttons) override { return record('d', p, buttons); }
    std::int32_t onMouseUp(const CPoint& p, std::int32_t buttons) override { return record('u', p, buttons); }
    std::int32_t onMouseMoved(const CPoint& p, std::int32_t buttons) override { return record('m', p, buttons); }

private:
    std::int32_t record(char kind, const CPoint& p, std::int32_t buttons) {
        events_.push_back({kind, p.x, p.y, buttons});
        return 1;
    }
    std::vector<MouseEvent>& events_;
};

// Drains every queued message for this thread without waiting, so creation, paint and destroy
// messages are handled before a test goes on.
void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Going through int16 keeps negative coordinates in the packed word: -5 becomes 0xFFFB, which the
// window reads back as -5.
LPARAM Point(int x, int y) { return MAKELPARAM(WORD(std::int16_t(x)), WORD(std::int16_t(y))); }

// Hosts hand an editor a child window of their own; each test makes one
// inside a top-level window shared by the suite (taking a top-level window
// down without a window manager costs Wine seconds).
HWND TopLevelWindow() {
    // Built once per process: the host class is registered with DefWindowProcA and reused for
    // every test's host child window.
    static const HWND window = [] {
        WNDCLASSA hostClass{};
        hostClass.lpfnWndProc = DefWindowProcA;
        hostClass.hInstance = GetModuleHandleA(nullptr);
        hostClass.lpszClassName = "SpindrelTestHost";
        RegisterClassA(&hostClass);
        return CreateWindowExA(0, "SpindrelTestHost", "Host", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }();
    return window;
}

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(TopLevelWindow(), nullptr);
        // Each test's host is a child window, like the one a host hands an editor, placed in the
        // shared top-level window.
        host = CreateWindowExA(0, "SpindrelTestHost", "Host", WS_CHILD | WS_VISIBLE, 0, 0, 600, 500, TopLevelWindow(),
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host, nullptr);

        auto made = Win32FrameBackend::Create(host, kWidth, kHeight, GetModuleHandleA(nullptr));
        ASSERT_NE(made, nullptr);
        // The raw pointer is taken before made is moved into the frame, which then owns the
        // backend.
        backend = made.get();
        child = backend->window();
        frame = SharedPointer<CFrame>::adopt(new CFrame({0, 0, kWidth, kHeight}, std::move(made)));
        frame->addView(new RecordingView(events));
        PumpMessages();
    }

    void TearDown() override {
        // The frame goes first, so the backend's window is destroyed while its parent still
        // exists; host is null when a test has already destroyed it.
        frame = {};
        if (host) DestroyWindow(host);
        PumpMessages();
    }

    HWND host = nullptr;
    HWND child = nullptr;
    Win32FrameBackend* backend = nullptr;  // owned by the frame
    SharedPointer<CFrame> frame;
    std::vector<MouseEvent> events;
};

}  // namespace

TEST_F(EditorWindow, IsAVisibleChildOfItsOwnPluginClass) {
    char className[40];
    // The expected class name is "Plugin" followed by the module handle as %p prints it, so each
    // loaded module registers its own class.
    std::snprintf(className, sizeof className, "Plugin%p", static_cast<void*>(GetModuleHandleA(nullptr)));
    char actualClass[64] = {};
    GetClassNameA(child, actualClass, sizeof actualClass);
    EXPECT_STREQ(actualClass, className);

    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), className, &info));
    // Only CS_DBLCLKS, which is what makes Windows send the double-click message used in the mouse
    // test.
    EXPECT_EQ(info.style, UINT(CS_DBLCLKS));
    EXPECT_EQ(info.hCursor, LoadCursor(nullptr, IDC_ARROW));
    // No background brush, so Windows paints nothing under the frame's picture.
    EXPECT_EQ(info.hbrBackground, nullptr);

    char title[32] = {};
    GetWindowTextA(child, title, sizeof title);
    EXPECT_STREQ(title, "Window");
    EXPECT_EQ(GetParent(child), host);
    const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    for (const LONG_PTR bit : {WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS, WS_CLIPCHILDREN}) EXPECT_TRUE(style & bit) << bit;

    RECT client{};
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, kWidth);
    EXPECT_EQ(client.bottom, kHeight);
    POINT corner{0, 0};
    // The child's client origin, mapped into host coordinates, must be the host's own origin.
    MapWindowPoints(child, host, &corner, 1);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);

    // A second editor uses the class already registered.
    EXPECT_NE(Win32FrameBackend::Create(host, kWidth, kHeight, GetModuleHandleA(nullptr)), nullptr);
}

TEST_F(EditorWindow, ShowsTheFramesPictureAndNeverErases) {
    // invalidate marks the frame for repainting, and pumpEvents lets the backend paint before the
    // pixels are read.
    frame->invalidate();
    backend->pumpEvents();
    const HDC dc = GetDC(child);
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(kOrange.r, kOrange.g, kOrange.b));
    EXPECT_EQ(GetPixel(dc, 300, 200), RGB(0, 0, 0));  // the frame's background

    // Answering 1 tells Windows the background is handled; the pixel read afterwards shows that
    // nothing was erased.
    EXPECT_EQ(SendMessageA(child, WM_ERASEBKGND, WPARAM(dc), 0), 1);
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(kOrange.r, kOrange.g, kOrange.b));
    ReleaseDC(child, dc);
}

TEST_F(EditorWindow, HoldsTheMouseFromPressToRelease) {
    // Shift plus the left button give word 2 | 16, and the press must give the window mouse
    // capture.
    SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, Point(30, 40));
    EXPECT_EQ(GetCapture(), child);
    // The move and the release arrive at (-5, 500), outside the 400 x 300 client area, and are
    // passed on unclipped.
    SendMessageA(child, WM_MOUSEMOVE, MK_LBUTTON, Point(-5, 500));
    SendMessageA(child, WM_LBUTTONUP, 0, Point(-5, 500));
    EXPECT_EQ(GetCapture(), nullptr);

    // Alt comes from the keyboard state, not from the message.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE withAlt[256];
    std::copy(std::begin(keys), std::end(keys), withAlt);
    // The high bit marks VK_MENU as down in the thread's key state while the double click is sent;
    // the saved state is put back straight after.
    withAlt[VK_MENU] = 0x80;
    SetKeyboardState(withAlt);
    // A right-button double click is recorded as a press with 8 | 64 | 1024: right button, Alt and
    // double click.
    SendMessageA(child, WM_RBUTTONDBLCLK, MK_RBUTTON, Point(1, 2));
    SetKeyboardState(keys);
    SendMessageA(child, WM_RBUTTONUP, 0, Point(1, 2));

    const std::vector<MouseEvent> expected{
        {'d', 30, 40, 2 | 16}, {'m', -5, 500, 2}, {'u', -5, 500, 0}, {'d', 1, 2, 8 | 64 | 1024}, {'u', 1, 2, 0},
    };
    EXPECT_EQ(events, expected);
}

TEST_F(EditorWindow, APressEndsWhenAnotherWindowTakesTheMouse) {
    SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, Point(30, 40));
    ASSERT_EQ(GetCapture(), child);
    SetCapture(host);  // say, a dialog of the host's
    // Losing capture makes the window report a release at once, so the view holds the press plus a
    // release with the left button bit cleared.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, 'u');
    EXPECT_EQ(events[1].buttons & 2, 0);
    ReleaseCapture();

    // The next press is a press of its own and takes the mouse again.
    SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 6));
    EXPECT_EQ(GetCapture(), child);
    SendMessageA(child, WM_LBUTTONUP, 0, Point(5, 6));
    EXPECT_EQ(GetCapture(), nullptr);
    // The press and release of the second click bring the total to four events.
    EXPECT_EQ(events.size(), 4u);
}

TEST(Win32ButtonWord, MapsKeyStateAltAndDoubleClick) {
    struct Case {
        WPARAM keys;
        bool alt, doubleClick;
        std::int32_t word;
    };
    const Case cases[] = {
        {MK_LBUTTON, false, false, 2},       {MK_MBUTTON, false, false, 4},
        {MK_RBUTTON, false, false, 8},       {MK_SHIFT, false, false, 16},
        {MK_CONTROL, false, false, 32},      {0, true, false, 64},
        {MK_XBUTTON1, false, false, 256},    {MK_XBUTTON2, false, false, 512},
        {MK_LBUTTON, false, true, 2 | 1024}, {0, false, false, 0},
    };
    // Each case sets one input and expects its single bit; the double-click case combines the left
    // button with 1024, and no input gives 0.
    for (const Case& c : cases) EXPECT_EQ(Win32ButtonWord(c.keys, c.alt, c.doubleClick), c.word) << c.keys;
}

TEST_F(EditorWindow, GoesWithItsFrameOrWithTheHostsWindow) {
    // Releasing the frame destroys the backend and its window with it.
    frame = {};
    EXPECT_FALSE(IsWindow(child));

    auto made = Win32FrameBackend::Create(host, kWidth, kHeight, GetModuleHandleA(nullptr));
    ASSERT_NE(made, nullptr);
    // This backend belongs to no frame, so only the host's destruction can take its window.
    const HWND second = made->window();
    DestroyWindow(host);  // the host closes first, taking the child along
    host = nullptr;
    EXPECT_FALSE(IsWindow(second));
    // The backend notices that its window is gone: it reports no window and refuses to request a
    // paint.
    EXPECT_EQ(made->window(), nullptr);
    EXPECT_FALSE(made->requestPaint());
}

TEST_F(EditorWindow, LeavesTheThreadsComModeAsItFoundIt) {
    // OLE makes the thread single-threaded for COM while a window lives...
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    frame = {};
    // ...and is undone with it.
    const HRESULT after = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Once the window is gone the multithreaded mode can be entered, which shows the
    // single-threaded setup was undone; a successful call is balanced by CoUninitialize.
    EXPECT_EQ(after, S_OK);
    if (SUCCEEDED(after)) CoUninitialize();
}

TEST(EditorWindowCreation, NeedsAHostWindowAndASize) {
    EXPECT_EQ(Win32FrameBackend::Create(nullptr, kWidth, kHeight, GetModuleHandleA(nullptr)), nullptr);
    // The desktop window is a valid parent, so the zero width and the negative height alone cause
    // the refusals.
    const HWND desktop = GetDesktopWindow();
    EXPECT_EQ(Win32FrameBackend::Create(desktop, 0, kHeight, GetModuleHandleA(nullptr)), nullptr);
    EXPECT_EQ(Win32FrameBackend::Create(desktop, kWidth, -1, GetModuleHandleA(nullptr)), nullptr);
}

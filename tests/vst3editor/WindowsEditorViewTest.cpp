// The VST 3 editor view as a Windows host drives it: attached as a child of
// the host's HWND and idled by the host's message loop alone, with presses
// sent as Windows sends a user's.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "hosted/HostedEffect.h"
#include "tests/vst3editor/RecordingHandler.h"
#include "vst3/IPtr.h"
#include "vst3plugin/EditorView.h"

using namespace Steinberg;

namespace {

// The editor's fixed client size in pixels; the attach test checks it.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr float kSampleRate = 44100;
constexpr std::int32_t kBlockSize = 512;
constexpr std::int32_t kSpeed = 0;
constexpr std::int32_t kFlutterDepth = 2;
// How long to pump so that painting and the view's idling take place.
constexpr auto kSettle = std::chrono::milliseconds(100);
// Enough distinct colours to tell the effect's picture from an unpainted window.
constexpr std::size_t kPaintedColours = 20;

// The host window's first child in Z order, which is the editor after an attach; nullptr when the
// host has no children.
HWND FirstChild(HWND window) { return GetWindow(window, GW_CHILD); }

class WindowsEditorView : public ::testing::Test {
protected:
    // Registration uses the default window procedure, and its failure is not checked; both host
    // windows use this class.
    static void SetUpTestSuite() {
        WNDCLASSA hostClass{};
        hostClass.lpfnWndProc = DefWindowProcA;
        hostClass.hInstance = GetModuleHandleA(nullptr);
        hostClass.lpszClassName = "SpindrelVst3Host";
        RegisterClassA(&hostClass);
        // Never destroyed: the process's end takes it down, which spares the
        // seconds a top-level window costs to go without a window manager.
        topLevel = CreateWindowExA(0, "SpindrelVst3Host", "Host", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    // Each test gets a fresh effect, resumed before the view exists, a fresh child host window
    // under the shared top-level window, and a view that reports to handler.
    void SetUp() override {
        ASSERT_NE(topLevel, nullptr);
        effect = HostedEffect::Create(kSampleRate, kBlockSize);
        ASSERT_TRUE(effect);
        effect->resume();
        host = CreateWindowExA(0, "SpindrelVst3Host", "Editor", WS_CHILD | WS_VISIBLE, 0, 0, 500, 400, topLevel,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
        view = IPtr<IPlugView>::adopt(CreateEditorView(*effect, handler, nullptr));
        ASSERT_TRUE(view);
    }

    // removed runs before the view is released, and the effect goes before the host window; on a
    // view that is not attached, removed's result is ignored.
    void TearDown() override {
        if (view) view->removed();
        view.reset();
        effect.reset();
        if (host) DestroyWindow(host);
    }

    // The host's message loop, the only thing that drives the editor.
    static void Pump(std::chrono::milliseconds duration) {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            Sleep(1);
        }
    }
    template <class Done>
    static bool PumpUntil(Done done) {
        // Up to 100 pumps of 10 ms each, about a second, then one last check.
        for (int i = 0; i < 100 && !done(); ++i) Pump(std::chrono::milliseconds(10));
        return done();
    }

    static HWND topLevel;
    std::unique_ptr<HostedEffect> effect;
    RecordingHandler handler;
    HWND host = nullptr;
    IPtr<IPlugView> view;
};

HWND WindowsEditorView::topLevel = nullptr;

TEST_F(WindowsEditorView, OpensAPaintedChildOfTheHostsWindowAndRemovesItTwice) {
    // Attaching again after removed must work as it did the first time.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(view->attached(host, kPlatformTypeHWND), kResultOk);
        const HWND editor = FirstChild(host);
        ASSERT_NE(editor, nullptr);
        RECT client{};
        GetClientRect(editor, &client);
        EXPECT_EQ(client.right, kWidth);
        EXPECT_EQ(client.bottom, kHeight);

        Pump(kSettle);
        std::set<COLORREF> colours;
        const HDC dc = GetDC(editor);
        // Samples a grid at 5, 15, 25 and so on: 40 columns by 30 rows, 1200 pixels.
        for (int y = 5; y < kHeight; y += 10)
            for (int x = 5; x < kWidth; x += 10) colours.insert(GetPixel(dc, x, y));
        ReleaseDC(editor, dc);
        EXPECT_GT(colours.size(), kPaintedColours);

        EXPECT_EQ(view->removed(), kResultOk);
        // removed must destroy the editor window and leave the host with no child.
        EXPECT_FALSE(IsWindow(editor));
        EXPECT_EQ(FirstChild(host), nullptr);
    }
    // With nothing attached, a further removed reports false.
    EXPECT_EQ(view->removed(), kResultFalse);
}

TEST_F(WindowsEditorView, APressOn45IsOneGestureAndTheHostsOwnChangesAreNeverEchoed) {
    ASSERT_EQ(view->attached(host, kPlatformTypeHWND), kResultOk);
    const HWND editor = FirstChild(host);
    ASSERT_NE(editor, nullptr);
    Pump(kSettle);
    // A change made from the host side while the editor is open must produce no gesture.
    effect->setParameterValue(kFlutterDepth, 600);
    Pump(kSettle);
    EXPECT_TRUE(handler.gestures.empty());

    // Client coordinates (130, 30) in the editor, the spot this test presses.
    const LPARAM on45 = MAKELPARAM(130, 30);
    // Posted rather than sent, so the press arrives through the pump, as a user's would.
    PostMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, on45);
    EXPECT_TRUE(PumpUntil([&] { return handler.performed(); }));
    PostMessageA(editor, WM_LBUTTONUP, 0, on45);
    EXPECT_TRUE(PumpUntil([&] { return handler.ended(); }));
    Pump(kSettle);  // and nothing after it
    // Exactly one begin, perform and end on kSpeed at normalised 1.0, with nothing left over from
    // the host's change.
    EXPECT_EQ(handler.gestures, (std::vector<Gesture>{Begin(kSpeed), Perform(kSpeed, 1.0), End(kSpeed)}));
}

TEST_F(WindowsEditorView, RefusesEveryWindowTypeButHwnd) {
    // Lower-case "hwnd" is refused too, so the type match is case-sensitive; the refused attaches
    // must leave the host with no child.
    for (const FIDString type : {kPlatformTypeX11EmbedWindowID, kPlatformTypeWaylandSurfaceID, "hwnd"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse);
        EXPECT_EQ(view->attached(host, type), kResultFalse);
    }
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
    EXPECT_EQ(FirstChild(host), nullptr);
}

}  // namespace

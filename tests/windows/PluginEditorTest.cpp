// The built plug-in's editor opened by a host in a window of its own, the
// way a DAW on Windows does it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginLibrary.h"

namespace {

HWND FirstChild(HWND window) { return GetWindow(window, GW_CHILD); }

class PluginEditor : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA hostClass{};
        hostClass.lpfnWndProc = DefWindowProcA;
        hostClass.hInstance = GetModuleHandleA(nullptr);
        hostClass.lpszClassName = "SpindrelEditorHost";
        RegisterClassA(&hostClass);
        // Never destroyed: the process's end takes it down, which spares the
        // seconds a top-level window costs to go without a window manager.
        topLevel = CreateWindowExA(0, "SpindrelEditorHost", "Host", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    void SetUp() override {
        ASSERT_NE(topLevel, nullptr);
        // "\vulm.log.txt" lies in the root of the current drive: keep that
        // drive the test's own.
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        GetCurrentDirectoryA(MAX_PATH, previousFolder);
        SetCurrentDirectoryA(temp);
        DeleteFileA("\\vulm.log.txt");

        std::string error;
        library = PluginLibrary::Load(SPINDREL_PLUGIN_PATH, error);
        ASSERT_NE(library, nullptr) << error;
        plugin = HostedPlugin::Create(*library, {}, error);
        ASSERT_NE(plugin, nullptr) << error;
        plugin->start(44100.0f, 512);
        host = CreateWindowExA(0, "SpindrelEditorHost", "Editor", WS_CHILD | WS_VISIBLE, 0, 0, 500, 400, topLevel,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
    }

    void TearDown() override {
        plugin.reset();
        library.reset();
        if (host) DestroyWindow(host);
        SetCurrentDirectoryA(previousFolder);
    }

    // A few of the host's idle rounds, the drawing rate's time apart.
    void Idle(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            plugin->dispatch(effEditIdle);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            Sleep(40);
        }
    }

    static HWND topLevel;
    char previousFolder[MAX_PATH] = {};
    std::unique_ptr<PluginLibrary> library;
    std::unique_ptr<HostedPlugin> plugin;
    HWND host = nullptr;
};

HWND PluginEditor::topLevel = nullptr;

}  // namespace

TEST_F(PluginEditor, OpensAPaintedWindowOfThePluginsClassAndClosesIt) {
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, host), 1);
    const HWND editor = FirstChild(host);
    ASSERT_NE(editor, nullptr);

    char expectedClass[40];
    std::snprintf(expectedClass, sizeof expectedClass, "Plugin%p",
                  static_cast<void*>(GetModuleHandleA("spindrel.dll")));
    char actualClass[64] = {};
    GetClassNameA(editor, actualClass, sizeof actualClass);
    EXPECT_STREQ(actualClass, expectedClass);
    RECT client{};
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);

    Idle(4);
    // The effect's picture (photos, logo, text) has many colours; a window
    // that never got it stays black or shows one colour.
    std::set<COLORREF> colours;
    const HDC dc = GetDC(editor);
    for (int y = 5; y < 300; y += 10)
        for (int x = 5; x < 400; x += 10) colours.insert(GetPixel(dc, x, y));
    ReleaseDC(editor, dc);
    EXPECT_GT(colours.size(), 20u);
    // The pictures came from the DLL's resources: nothing went to the log.
    EXPECT_EQ(GetFileAttributesA("\\vulm.log.txt"), INVALID_FILE_ATTRIBUTES);

    plugin->dispatch(effEditClose);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(FirstChild(host), nullptr);

    // A host may open the editor again.
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, host), 1);
    EXPECT_NE(FirstChild(host), nullptr);
    plugin->dispatch(effEditClose);
}

TEST_F(PluginEditor, InstanceClosedWithItsEditorOpenTakesTheWindowAlong) {
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, host), 1);
    Idle(1);
    plugin.reset();  // effClose without effEditClose first
    EXPECT_EQ(FirstChild(host), nullptr);
}

// A DAW with a window on the test's Xvfb: loads the built plug-in, starts an
// instance, and gives it a host window (larger than the editor, so the
// editor's edges show) to open its editor in, with real pointer input.
#pragma once

// GoogleTest before Xlib, whose None and Bool macros it can't take.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "tests/BuiltPlugin.h"
#include "tools/host/EditorHost.h"
#include "tools/host/HostWindow.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginLibrary.h"
#include "tools/host/PointerInput.h"

class EditorTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    static PluginLibrary& Library() { return BuiltPluginLibrary(); }

    void SetUp() override {
        std::string error;
        plugin = HostedPlugin::Create(Library(), HostSettings{}, error);
        ASSERT_TRUE(plugin) << error;
        plugin->start(44100, 512);
        window = HostWindow::Create(kWidth + 80, kHeight + 60, error);
        ASSERT_TRUE(window) << error;
        input = PointerInput::Create(*window, error);
        ASSERT_TRUE(input) << error;
        editor = std::make_unique<EditorHost>(*plugin, *window);
    }

    void TearDown() override {
        editor.reset();
        input.reset();
        plugin.reset();
        window.reset();
    }

    // The editor's idle every 10 ms, as a DAW's interface timer calls it.
    void idleFor(int milliseconds) { editor->idleFor(std::chrono::milliseconds(milliseconds)); }

    // Idles until `done` holds, for at most a second; a busy machine may take
    // a few repaints longer than the 1/30 s the editor needs.
    bool idleUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) idleFor(10);
        return done();
    }

    std::vector<std::uint8_t> editorPixels() const { return window->capture(0, 0, kWidth, kHeight); }

    std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<PointerInput> input;
    std::unique_ptr<EditorHost> editor;
};

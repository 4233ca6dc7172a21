// The turntable effect in its wrapper with the editor open headless: frames
// are painted and mouse events sent the way a window would, and nothing the
// effect logs can leave the test's own temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/VUvAZEditor.h"
#include "gui/CFrame.h"
#include "gui/HeadlessBackend.h"
#include "runtime/Platform.h"
#include "tests/effect/EffectRig.h"

// A temporary folder standing in for the library's folder, and the failure
// log and beep pointed into it, for the length of a test.
class TemporaryLibraryFolder {
public:
    TemporaryLibraryFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() / ("spindrel_gfx_" + std::string(test->test_suite_name()) +
                                                            "_" + test->name() + "_" + std::to_string(++made_));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        previousLog_ = LogPath();
        SetLogPath(log());
        SetResolveFolder(path(""));
        beeps = 0;
        SetBeep(&CountBeep);
    }
    ~TemporaryLibraryFolder() {
        SetResolveFolder("");
        SetLogPath(previousLog_);
        SetBeep(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // A file in the folder, or the folder itself (with its separator) for "".
    std::string path(const std::string& name) const { return (folder_ / "").string() + name; }
    std::string log() const { return (folder_ / "vulm.log.txt").string(); }

    static inline int beeps = 0;

private:
    static inline int made_ = 0;
    static void CountBeep() { ++beeps; }

    std::filesystem::path folder_;
    std::string previousLog_;
};

class EditorRig {
public:
    explicit EditorRig(float sampleRate = 44100) : rig(sampleRate) { editor()->open(HeadlessParent()); }

    VUvAZEditor* editor() { return static_cast<VUvAZEditor*>(rig.wrapper->getEditor()); }
    CFrame* frame() { return editor()->getFrame(); }
    TMorvaEffect& effect() { return *rig.effect; }

    // One repaint, as after a timed redraw request.
    const CDrawContext& Paint() {
        frame()->invalidate();
        editor()->idle();
        return frame()->offscreen();
    }

    void Press(double x, double y, std::int32_t buttons = 2) { frame()->onMouseDown({x, y}, buttons); }
    void Release(double x, double y) { frame()->onMouseUp({x, y}, 0); }
    void Move(double x, double y) { frame()->onMouseMoved({x, y}, 0); }

    TemporaryLibraryFolder library;
    EffectRig rig;
};

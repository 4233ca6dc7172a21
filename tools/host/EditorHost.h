// Drives a plug-in's editor inside a host window as a DAW does on Linux:
// asks for its size, opens it with the window's X id, calls its idle from a
// user-interface loop, and closes it.
#pragma once

#include <chrono>

#include "vst/vst_abi.h"

class HostedPlugin;
class HostWindow;

class EditorHost {
public:
    EditorHost(HostedPlugin& plugin, const HostWindow& window) : plugin_(plugin), window_(window) {}
    // Closes the editor if it is still open.
    ~EditorHost();
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    // effEditGetRect; {0, 0, 0, 0} when the plug-in gives no rectangle.
    ERect rect();
    // effEditOpen with the host window; answers the plug-in's result.
    VstIntPtr open();
    // effEditClose; answers the plug-in's result.
    VstIntPtr close();
    // One effEditIdle.
    void idle();
    // effEditIdle every `period` for `duration`, as a DAW's interface timer.
    void idleFor(std::chrono::milliseconds duration, std::chrono::milliseconds period = std::chrono::milliseconds(10));

private:
    HostedPlugin& plugin_;
    const HostWindow& window_;
    bool open_ = false;
};

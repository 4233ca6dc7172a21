// The editor's idle on Windows: a timer on the editor's own window, which the
// host's message loop runs on its user-interface thread, so the plug-in
// starts no thread. Set for the object's lifetime.
#pragma once

#include <windows.h>

class WindowIdleTimer {
public:
    using Tick = void (*)(void* context);

    // Calls tick(context) every `periodMs`; running() is false when Windows
    // refuses the timer (no such window).
    WindowIdleTimer(HWND window, UINT periodMs, Tick tick, void* context);
    ~WindowIdleTimer();
    WindowIdleTimer(const WindowIdleTimer&) = delete;
    WindowIdleTimer& operator=(const WindowIdleTimer&) = delete;

    bool running() const { return running_; }

private:
    static void CALLBACK OnTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
    // A timer's id is the window's own choice: this object's address, so the
    // callback finds the object without a table.
    UINT_PTR id() const { return reinterpret_cast<UINT_PTR>(this); }

    HWND window_;
    Tick tick_;
    void* context_;
    bool running_;
};

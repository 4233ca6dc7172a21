// The editor's child window inside the host's window on Windows. It shows the
// frame's finished pictures in one transfer, asks the frame to paint when
// Windows asks for a paint, reports the mouse, and holds the mouse while a
// view does. Its messages come through the host's message loop on the
// host's user-interface thread; it starts no thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/FrameBackend.h"
#include "gui/win32/OleSession.h"

class Win32FrameBackend : public FrameBackend {
public:
    // A visible child of `parent` at (0, 0) with that size, of the window
    // class "Plugin<module handle>" that `module` (the DLL the code lives
    // in) registers once per process. Null when the parent is not a window
    // or the size is not positive.
    static std::unique_ptr<Win32FrameBackend> Create(HWND parent, int width, int height, HMODULE module);
    // Destroys the window, unless the host destroyed it with its own.
    ~Win32FrameBackend() override;
    Win32FrameBackend(const Win32FrameBackend&) = delete;
    Win32FrameBackend& operator=(const Win32FrameBackend&) = delete;

    // Null once the window is gone.
    HWND window() const { return window_; }

    void attach(CFrame* frame) override { frame_ = frame; }
    bool requestPaint() override;
    void present(const std::uint8_t* rgba, int width, int height) override;
    void captureMouse() override;
    void releaseMouse() override;
    // Paints now if part of the window waits for a paint, so the picture
    // keeps up even while the host's message loop is busy.
    void pumpEvents() override;
    std::uintptr_t nativeWindow() const override { return reinterpret_cast<std::uintptr_t>(window_); }

private:
    Win32FrameBackend() = default;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void endPressElsewhere();

    // For the frame's lifetime, as Windows plug-in editors have it; the
    // window is gone before OLE is undone.
    OleSession ole_;
    HWND window_ = nullptr;
    CFrame* frame_ = nullptr;
    HDC paintDC_ = nullptr;           // during WM_PAINT only
    bool holding_ = false;            // the frame holds the mouse for a view
    std::vector<std::uint8_t> bgrx_;  // the picture as the DIB wants it
};

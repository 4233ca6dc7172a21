// What a frame needs from the platform: the window it shows its pictures in
// and gets its events from. One back end per frame; the frame owns it.
//
// A back end is made with its window already created as a child of the
// host's window (see the factory in gfx/FrameBackendFactory.h); the frame
// then attaches itself, and from there on the back end reports the window's
// events by calling the frame: invalidate() when the window was exposed,
// onMouseDown / onMouseUp / onMouseMoved with a point in frame pixels and the
// button word (2 left, 4 middle, 8 right, 16 Shift, 32 Control, 64 Alt, 256
// and 512 the extra buttons, 1024 double click), onKeyDown / onKeyUp, and
// paint() when the system itself asks for a paint. Every call happens on the
// thread that runs the editor (the host's user-interface thread).
#pragma once

#include <cstdint>

class CFrame;

class FrameBackend {
public:
    virtual ~FrameBackend() = default;

    // The frame the events go to; null when the frame goes away. Nothing is
    // reported while no frame is attached.
    virtual void attach(CFrame* frame) = 0;

    // The frame wants a repaint. True when the system will ask for it (the
    // back end then calls frame->paint(), e.g. from WM_PAINT); false leaves
    // it to the frame, which paints at its next idle.
    virtual bool requestPaint() = 0;

    // Shows a finished picture: width * height pixels of 4 bytes (R, G, B,
    // A), row-major, opaque.
    virtual void present(const std::uint8_t* rgba, int width, int height) = 0;

    // Called by the frame after a press one of its views handled, and after
    // the release that ends it: in between, moves and the release outside
    // the window must still reach the frame.
    virtual void captureMouse() = 0;
    virtual void releaseMouse() = 0;

    // Hands every event waiting for the window to the frame. Called from the
    // frame's idle, before it paints.
    virtual void pumpEvents() = 0;

    // The window as the platform names it (an X window id, an HWND), for
    // hosts that embed the editor's window themselves; 0 without a window.
    virtual std::uintptr_t nativeWindow() const { return 0; }

    // A file descriptor that turns readable when events for the window
    // arrive, for hosts that wait on a loop of their own and call the idle
    // then (a VST 3 host's run loop); -1 for back ends that get their events
    // some other way.
    virtual int eventDescriptor() const { return -1; }
};

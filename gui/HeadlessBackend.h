// A frame back end without a window: the picture stays in the frame's
// offscreen buffer, events come only from whoever drives the frame, and
// paints happen at the frame's idle. Lets the editor run where there is no
// display (tools, tests).
#pragma once

#include "gui/FrameBackend.h"

class HeadlessBackend : public FrameBackend {
public:
    void attach(CFrame*) override {}
    bool requestPaint() override { return false; }
    void present(const std::uint8_t*, int, int) override {}
    void captureMouse() override {}
    void releaseMouse() override {}
    void pumpEvents() override {}
};

// The parent "window" that asks an editor to open headless: an address of
// this library's own that no platform window can have.
void* HeadlessParent();

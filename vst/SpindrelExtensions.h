// Requests of our own that a host can send through effVendorSpecific, told
// apart by the index. Our command-line tool and tests use them through the
// built binary. The answer is 1 when the request was carried out, 0 for
// anything else.
//
// kSpindrelExtensionTag, with ptr pointing at a HeadlessEditorRequest: the
// plug-in runs its editor without a window, drawing into memory, and hands
// the pixels back. Refused for a null or foreign record or an editor in the
// wrong state; value and opt are not used.
//
// kSpindrelNoiseSeedTag, with the seed in value (its low 32 bits): restarts
// the surface-noise generator from that seed, so a render can be repeated
// exactly and two renders can get different noise. From the user-interface
// thread, and only while the instance is suspended (before its first resume
// or after a suspend): while it runs, the generator belongs to the audio
// thread, and the request is refused. ptr and opt are not used.
#pragma once

#include <cstdint>

#include "vst/vst_abi.h"

// 'Spdl'
constexpr VstInt32 kSpindrelExtensionTag = 0x5370646c;
// 'Spsd'
constexpr VstInt32 kSpindrelNoiseSeedTag = 0x53707364;

enum class HeadlessEditorAction : std::int32_t {
    // Opens the editor headless; width and height come back. Refused while
    // the editor is open (in a window or headless).
    Open = 1,
    // Runs the editor's idle with a repaint due (the effect's drawing
    // section draws one frame), then copies width * height RGBA pixels,
    // row-major, into pixels. width and height must be the editor's and
    // pixelBytes at least width * height * 4.
    Render = 2,
    // A mouse event at (x, y) in editor pixels with the button word in
    // buttons; the effect sees it at the next Render.
    MouseDown = 3,
    MouseUp = 4,
    MouseMoved = 5,
    Close = 6,
};

// The button word's buttons; the other bits are 4 middle, 16 Shift,
// 32 Control and 64 Alt.
constexpr std::int32_t kEditorLeftButton = 2;
constexpr std::int32_t kEditorRightButton = 8;

struct HeadlessEditorRequest {
    // Must hold sizeof(HeadlessEditorRequest); other layouts are refused.
    std::int32_t size = sizeof(HeadlessEditorRequest);
    HeadlessEditorAction action = HeadlessEditorAction::Render;
    double x = 0;
    double y = 0;
    std::int32_t buttons = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t* pixels = nullptr;
    std::uint64_t pixelBytes = 0;
};

// The editor's view in a host window, the host's frame around it and the
// platform window types.
#pragma once

#include <cstddef>

#include "vst3/FUnknown.h"

namespace Steinberg {

// In physical pixels.
struct ViewRect {
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};

// attached's parent types: an HWND; an X11 Window id (the pointer's value is
// the id); a Wayland surface, which the editor refuses.
constexpr FIDString kPlatformTypeHWND = "HWND";
constexpr FIDString kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
constexpr FIDString kPlatformTypeWaylandSurfaceID = "WaylandSurfaceID";

class IPlugFrame;

class IPlugView : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

    virtual tresult isPlatformTypeSupported(FIDString type) = 0;
    virtual tresult attached(void* parent, FIDString type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* newSize) = 0;
    virtual tresult onFocus(TBool state) = 0;
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    virtual tresult canResize() = 0;
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
};

class IPlugFrame : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

    virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

class IPlugViewContentScaleSupport : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);

    virtual tresult setContentScaleFactor(float factor) = 0;
};

static_assert(sizeof(ViewRect) == 16 && alignof(ViewRect) == 4, "ViewRect layout");
static_assert(offsetof(ViewRect, top) == 4 && offsetof(ViewRect, right) == 8 && offsetof(ViewRect, bottom) == 12,
              "ViewRect offsets");

}  // namespace Steinberg

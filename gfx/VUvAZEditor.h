// The editor object the host talks to: a 400 x 300 window painted entirely
// by the effect's drawing section, repainted at the effect's drawing rate
// from the host's idle calls. It reaches the effect through the wrapper's
// callback table only; the wrapper is an opaque handle to it.
#pragma once

#include <cstdint>

#include "gfx/AEffGUIEditor.h"
#include "runtime/TVeSTCallbacks.h"

class CDrawContext;
class VUvAZ;
class VUvAZView;

class VUvAZEditor : public AEffGUIEditor {
public:
    // `instance` is the wrapper as the VST instance that owns the editor,
    // `wrapper` the same object as the handle the table's entries take.
    VUvAZEditor(AudioEffect* instance, VUvAZ* wrapper, const TVeSTCallbacks& callbacks, std::int32_t width,
                std::int32_t height);

    // Builds the frame in the parent window (or headless for
    // HeadlessParent()) with the one view. False, staying closed, when no
    // window can be made there; an open editor is closed first.
    bool open(void* parentWindow) override;
    // Lets the frame go, and with it the window and the view.
    void close() override;
    // While open: the effect's timed redraw, then the frame's idle.
    void idle() override;

    // Asks for a repaint of the whole view; false while there is no view.
    bool redraw();

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

    VUvAZ* wrapper() const { return wrapper_; }
    const TVeSTCallbacks& callbacks() const { return callbacks_; }
    // The view's context for the length of one draw call; null otherwise.
    // The wrapper's drawing functions draw into it.
    CDrawContext* drawContext() const { return drawContext_; }
    void setDrawContext(CDrawContext* context) { drawContext_ = context; }

private:
    VUvAZ* wrapper_;
    TVeSTCallbacks callbacks_;
    CDrawContext* drawContext_ = nullptr;
    VUvAZView* view_ = nullptr;  // owned by the frame
    std::int32_t width_;
    std::int32_t height_;
};

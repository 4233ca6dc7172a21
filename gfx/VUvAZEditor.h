// The editor object the host talks to: a 400 x 300 window painted entirely
// by the effect's drawing section, repainted at the effect's drawing rate
// from the host's idle calls.
#pragma once

#include <cstdint>

#include "gfx/AEffGUIEditor.h"

class VUvAZ;
class VUvAZView;

class VUvAZEditor : public AEffGUIEditor {
public:
    VUvAZEditor(VUvAZ* wrapper, std::int32_t width, std::int32_t height);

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

private:
    VUvAZ* wrapper_;
    VUvAZView* view_ = nullptr;  // owned by the frame
    std::int32_t width_;
    std::int32_t height_;
};

// Creates the wrapper's editor unless it has one; true when it created one.
bool VeSTCreateEditor(VUvAZ* wrapper, std::int32_t width, std::int32_t height);

// The editor object the host talks to: a 400 x 300 window painted entirely
// by the effect's drawing section.
#pragma once

#include <cstdint>

#include "vst/AEffEditor.h"

class VUvAZ;

class VUvAZEditor : public AEffEditor {
public:
    VUvAZEditor(VUvAZ* wrapper, std::int32_t width, std::int32_t height);

    bool getRect(ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override;
    bool isOpen() const override { return false; }

    // Asks for a repaint of the whole view; false while there is no view.
    bool redraw();

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

private:
    VUvAZ* wrapper_;
    ERect rect_;
    std::int32_t width_;
    std::int32_t height_;
};

// Creates the wrapper's editor unless it has one; true when it created one.
bool VeSTCreateEditor(VUvAZ* wrapper, std::int32_t width, std::int32_t height);

// The frame buffer and its clip. Every pixel the renderer writes goes
// through here, so nothing lands outside the clip or the buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/CColor.h"
#include "gui/raster/PixelRect.h"

namespace gui {

class Canvas {
public:
    // Opaque black, clipped to the whole buffer. Negative sizes count as 0.
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* data() const { return pixels_.data(); }
    PixelRect bounds() const { return {0, 0, width_, height_}; }

    const PixelRect& clip() const { return clip_; }
    // Always kept inside the buffer; an empty clip reads back as all zeros.
    void setClip(const PixelRect& clip);

    // Replaces every pixel regardless of the clip; the colour's opacity is
    // ignored because the frame is an opaque window.
    void fill(CColor c);

    void blendPixel(int x, int y, CColor c, unsigned alpha);
    void fillRect(const PixelRect& r, CColor c);
    // A block of coverage values (0..255) at (x, y), tinted with c.
    void blendCoverage(int x, int y, int w, int h, const std::uint8_t* coverage, int stride, CColor c);
    // A block of straight-alpha RGBA pixels at (x, y); stride in pixels.
    void blendImage(int x, int y, int w, int h, const std::uint8_t* rgba, int stride);

private:
    std::uint8_t* at(int x, int y) { return &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4]; }

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    PixelRect clip_;
};

}  // namespace gui

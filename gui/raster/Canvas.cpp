/*
 * Software drawing into an RGBA buffer, four bytes per pixel. Each drawing call first intersects
 * its area with the clip, which setClip always keeps inside the buffer, so the inner loops can
 * index pixels without further checks. The per-pixel arithmetic is done by gui::blendPixel.
 */
#include "gui/raster/Canvas.h"

#include <algorithm>

#include "gui/raster/Blend.h"

namespace gui {

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_) * 4),
      clip_(bounds()) {
    // The clip already covers the whole buffer here, though fill ignores the clip anyway.
    fill(CColor{0, 0, 0, 255});
}

void Canvas::setClip(const PixelRect& clip) {
    clip_ = clip.intersect(bounds());
    // Any empty intersection becomes all zeros, so clip() reads back the same whatever rectangle
    // emptied it.
    if (clip_.empty()) clip_ = PixelRect{};
}

void Canvas::fill(CColor c) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        // Alpha is written as 255 whatever c.a is, so the buffer stays opaque.
        pixels_[i + 3] = 255;
    }
}

void Canvas::blendPixel(int x, int y, CColor c, unsigned alpha) {
    if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) return;
    gui::blendPixel(at(x, y), c, alpha);
}

void Canvas::fillRect(const PixelRect& r, CColor c) {
    const PixelRect area = r.intersect(clip_);
    // A fully transparent colour would change no pixel, so the loop is skipped.
    if (area.empty() || c.a == 0) return;
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint8_t* px = at(area.left, y);
        for (int x = area.left; x < area.right; ++x, px += 4) gui::blendPixel(px, c, c.a);
    }
}

void Canvas::blendCoverage(int x, int y, int w, int h, const std::uint8_t* coverage, int stride, CColor c) {
    const PixelRect area = PixelRect{x, y, x + w, y + h}.intersect(clip_);
    if (area.empty() || c.a == 0) return;
    for (int row = area.top; row < area.bottom; ++row) {
        // The source starts at the clipped corner. For example, x = -3 with the clip at 0 skips
        // the first 3 coverage bytes of each row.
        const std::uint8_t* src = coverage + std::size_t(row - y) * stride + (area.left - x);
        std::uint8_t* px = at(area.left, row);
        for (int col = area.left; col < area.right; ++col, ++src, px += 4) {
            // Zero coverage is skipped, and scaledAlpha multiplies coverage by the colour's
            // opacity, so 128 coverage at c.a = 255 gives alpha 128.
            if (*src) gui::blendPixel(px, c, scaledAlpha(c, *src));
        }
    }
}

void Canvas::blendImage(int x, int y, int w, int h, const std::uint8_t* rgba, int stride) {
    const PixelRect area = PixelRect{x, y, x + w, y + h}.intersect(clip_);
    if (area.empty()) return;
    for (int row = area.top; row < area.bottom; ++row) {
        // The stride counts pixels, so the pixel offset is multiplied by 4 to get a byte offset.
        const std::uint8_t* src = rgba + (std::size_t(row - y) * stride + std::size_t(area.left - x)) * 4;
        std::uint8_t* px = at(area.left, row);
        for (int col = area.left; col < area.right; ++col, src += 4, px += 4) {
            // Straight alpha: the source colour is taken as opaque and its own alpha becomes the
            // blend opacity.
            gui::blendPixel(px, CColor{src[0], src[1], src[2], 255}, src[3]);
        }
    }
}

}  // namespace gui

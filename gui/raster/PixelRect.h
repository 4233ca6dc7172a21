// A half-open rectangle of pixels: columns [left, right), rows [top, bottom).
#pragma once

#include <algorithm>

#include "gui/CRect.h"
#include "gui/raster/PixelCoord.h"

namespace gui {

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }

    PixelRect intersect(const PixelRect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }

    // Corners are ordered first, then truncated toward zero.
    static PixelRect from(const CRect& r) {
        return {toPixel(std::min(r.left, r.right)), toPixel(std::min(r.top, r.bottom)),
                toPixel(std::max(r.left, r.right)), toPixel(std::max(r.top, r.bottom))};
    }

    CRect toRect() const { return {double(left), double(top), double(right), double(bottom)}; }
};

}  // namespace gui

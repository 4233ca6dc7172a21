// Reading back what a draw context painted onto its black background.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "gui/CDrawContext.h"

namespace probe {

// Half-open bounds of every pixel that is no longer black.
struct InkBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The box is empty whenever right does not exceed left. A context with no ink yields the
    // all-zero box.
    bool empty() const { return right <= left; }
};

// Alpha is ignored; a pixel counts as ink when any colour channel is nonzero.
inline bool isInk(CColor c) { return c.r || c.g || c.b; }

inline InkBox inkBox(const CDrawContext& ctx) {
    // The box starts inverted, with left and top at the far edges and right and bottom at 0, so
    // the first ink pixel sets all four.
    InkBox box{ctx.width(), ctx.height(), 0, 0};
    for (int y = 0; y < ctx.height(); ++y) {
        for (int x = 0; x < ctx.width(); ++x) {
            if (!isInk(ctx.pixelAt(x, y))) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    // If nothing was found, right is still 0. Resetting gives a consistent all-zero empty box.
    if (box.right == 0) box = InkBox{};
    return box;
}

// Total of the red channel, in pixels' worth of full intensity.
inline double inkAmount(const CDrawContext& ctx) {
    // The sum adds up to width * height * 255, which is held in long long. Dividing by 255 makes
    // one full-red pixel count as 1.
    long long sum = 0;
    for (int y = 0; y < ctx.height(); ++y) {
        for (int x = 0; x < ctx.width(); ++x) sum += ctx.pixelAt(x, y).r;
    }
    return double(sum) / 255.0;
}

using PixelSet = std::set<std::pair<int, int>>;

// An ordered set of (x, y) pairs, so two sets compare equal only when the same pixels are lit.
inline PixelSet litPixels(const CDrawContext& ctx) {
    PixelSet lit;
    for (int y = 0; y < ctx.height(); ++y) {
        for (int x = 0; x < ctx.width(); ++x) {
            if (isInk(ctx.pixelAt(x, y))) lit.insert({x, y});
        }
    }
    return lit;
}

inline bool samePixels(const CDrawContext& a, const CDrawContext& b) {
    // The sizes are checked first, then width * height * 4 bytes are compared in RGBA order.
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.pixels(), a.pixels() + std::size_t(a.width()) * a.height() * 4, b.pixels());
}

constexpr CColor kWhite{255, 255, 255, 255};
constexpr CColor kBlack{0, 0, 0, 255};

}  // namespace probe

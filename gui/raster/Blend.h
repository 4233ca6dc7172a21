// Source-over blending of one colour into an opaque RGBA pixel.
#pragma once

#include <cstdint>

#include "gui/CColor.h"

namespace gui {

// v / 255, rounded, exact for every v in [0, 255 * 255].
inline unsigned div255(unsigned v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// alpha is the effective opacity 0..255 (colour opacity times coverage).
// The frame stays opaque, so the destination alpha is simply kept at 255.
inline void blendPixel(std::uint8_t* px, CColor c, unsigned alpha) {
    if (alpha == 0) return;
    if (alpha >= 255) {
        px[0] = c.r;
        px[1] = c.g;
        px[2] = c.b;
    } else {
        const unsigned keep = 255 - alpha;
        px[0] = std::uint8_t(div255(c.r * alpha + px[0] * keep));
        px[1] = std::uint8_t(div255(c.g * alpha + px[1] * keep));
        px[2] = std::uint8_t(div255(c.b * alpha + px[2] * keep));
    }
    px[3] = 255;
}

// Opacity of a colour scaled by a coverage 0..255.
inline unsigned scaledAlpha(CColor c, unsigned coverage) { return div255(c.a * coverage); }

}  // namespace gui

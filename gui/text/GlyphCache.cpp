/*
 * Finds a scaled font by face identity and clamped pixel size, or creates and keeps one on first
 * use; references it returned earlier stay valid as more are added.
 */
#include "gui/text/GlyphCache.h"

#include <algorithm>

namespace gui {

ScaledFont& GlyphCache::font(const FontFace& face, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    for (const auto& f : fonts_) {
        if (&f->face() == &face && f->pixelSize() == pixelSize) return *f;
    }
    fonts_.push_back(std::make_unique<ScaledFont>(face, pixelSize));
    return *fonts_.back();
}

}  // namespace gui

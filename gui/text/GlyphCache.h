// The scaled fonts a draw context has used, each keeping its rasterised
// glyphs. Sizes are whole pixels within a fixed range, so the cache stays
// small however the caller picks sizes.
#pragma once

#include <memory>
#include <vector>

#include "gui/text/FontFace.h"
#include "gui/text/ScaledFont.h"

namespace gui {

class GlyphCache {
public:
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    // Stays valid as long as the cache; pixelSize is clamped into range.
    ScaledFont& font(const FontFace& face, int pixelSize);

private:
    std::vector<std::unique_ptr<ScaledFont>> fonts_;
};

}  // namespace gui

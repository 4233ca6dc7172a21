/*
 * Computes one face's per-size metrics once at construction and rasterises glyphs lazily, one per
 * code point. stringWidth runs layout with a visitor that does nothing, so measuring text also
 * fills the glyph map.
 */
#include "gui/text/ScaledFont.h"

#include <algorithm>
#include <cmath>

namespace gui {

ScaledFont::ScaledFont(const FontFace& face, int pixelSize)
    : face_(face),
      pixelSize_(pixelSize),
      scale_(face.scaleForPixelSize(pixelSize)),
      ascent_(int(std::lround(face.ascent() * scale_))),
      descent_(int(std::lround(face.descent() * scale_))),
      underlineOffset_(std::max(1, int(std::lround(face.underlinePosition() * scale_)))),
      underlineThickness_(std::max(1, int(std::lround(face.underlineThickness() * scale_)))) {}

const Glyph& ScaledFont::glyph(char32_t codePoint) {
    const auto found = glyphs_.find(codePoint);
    if (found != glyphs_.end()) return found->second;
    Glyph& g = glyphs_[codePoint];
    g.index = face_.glyphIndex(codePoint);
    g.advance = double(scale_) * face_.advance(g.index);
    g.bitmap = face_.rasterize(g.index, scale_);
    return g;
}

double ScaledFont::stringWidth(const char* utf8) {
    return layout(utf8, [](const Glyph&, double) {});
}

}  // namespace gui

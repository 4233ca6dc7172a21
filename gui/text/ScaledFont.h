// A face at one pixel size: its metrics in whole pixels and the glyphs it
// has rasterised so far, kept so text is not rasterised again every frame.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "gui/text/FontFace.h"
#include "gui/text/Utf8Decoder.h"

namespace gui {

struct Glyph {
    int index = 0;
    double advance = 0;  // pixels
    GlyphBitmap bitmap;
};

class ScaledFont {
public:
    // The em square is pixelSize pixels tall.
    ScaledFont(const FontFace& face, int pixelSize);

    const FontFace& face() const { return face_; }
    int pixelSize() const { return pixelSize_; }
    // Rounded separately so the baseline sits on a whole row.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int lineHeight() const { return ascent_ + descent_; }
    // Rows below the baseline where the underline starts, and its height.
    int underlineOffset() const { return underlineOffset_; }
    int underlineThickness() const { return underlineThickness_; }

    const Glyph& glyph(char32_t codePoint);
    double stringWidth(const char* utf8);

    // Calls visit(glyph, penX) for each code point of the text, penX being
    // the glyph's origin relative to the start: advances plus kerning.
    // Returns the width of the whole text.
    template <class Visit>
    double layout(const char* utf8, Visit&& visit) {
        Utf8Decoder decoder(utf8);
        const Glyph* previous = nullptr;
        double pen = 0;
        char32_t codePoint = 0;
        while (decoder.next(codePoint)) {
            const Glyph& g = glyph(codePoint);
            if (previous) pen += scale_ * face_.kerning(previous->index, g.index);
            visit(g, pen);
            pen += g.advance;
            previous = &g;
        }
        return pen;
    }

private:
    const FontFace& face_;
    int pixelSize_;
    float scale_;
    int ascent_;
    int descent_;
    int underlineOffset_;
    int underlineThickness_;
    // Node-based, so a Glyph stays put while others are added.
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace gui

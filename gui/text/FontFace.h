// One TrueType face read in place from bytes that outlive it. Values are in
// font units unless a scale is passed; vertical ones are positive downward
// from the baseline except the ascent, which is positive upward.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct stbtt_fontinfo;

namespace gui {

// Coverage (0..255) of one glyph at one scale; (left, top) is the offset of
// its first pixel from the pen position on the baseline.
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

class FontFace {
public:
    FontFace(const unsigned char* data, std::size_t size);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool valid() const { return valid_; }

    // Pixels per font unit when the em square is pixelSize pixels tall.
    float scaleForPixelSize(double pixelSize) const;
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int underlinePosition() const { return underlinePosition_; }
    int underlineThickness() const { return underlineThickness_; }

    // 0 (the face's "missing" glyph) for code points it lacks.
    int glyphIndex(char32_t codePoint) const;
    int advance(int glyph) const;
    int kerning(int leftGlyph, int rightGlyph) const;
    GlyphBitmap rasterize(int glyph, float scale) const;

private:
    void readUnderline(const unsigned char* data, std::size_t size, int fontOffset);

    std::unique_ptr<stbtt_fontinfo> info_;
    bool valid_ = false;
    int ascent_ = 0;
    int descent_ = 0;
    int underlinePosition_ = 0;
    int underlineThickness_ = 0;
};

}  // namespace gui

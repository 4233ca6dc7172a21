/*
 * Loads the first face of a TrueType buffer through stb_truetype and answers vertical metrics,
 * glyph lookup, advances, kerning and coverage bitmaps. The constructor decides validity once, and
 * every query checks valid_ and answers zero or an empty bitmap for a face that did not load.
 * stb_truetype keeps a pointer to the font bytes, so they must outlive the face. Underline metrics
 * are read by hand from the 'post' table.
 */
#include "gui/text/FontFace.h"

#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

namespace gui {
namespace {

std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

int readI16(const unsigned char* p) { return std::int16_t(std::uint16_t(p[0] << 8 | p[1])); }

}  // namespace

FontFace::FontFace(const unsigned char* data, std::size_t size) : info_(new stbtt_fontinfo{}) {
    // A null buffer or one shorter than the 12-byte font header gives offset -1, which makes the
    // face invalid.
    const int offset = data && size >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    // The check that the 12-byte header fits at the offset lets readUnderline read the table count
    // without another bound check.
    valid_ = offset >= 0 && std::size_t(offset) + 12 <= size && stbtt_InitFont(info_.get(), data, offset);
    if (!valid_) return;

    // hhea ascent and descent equal the Windows metrics in the faces we
    // carry, so line boxes come out as they do on Windows.
    int lineGap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent_, &descent_, &lineGap);
    // stb reports descent as a negative number. It is stored positive, so ascent plus descent is
    // the line height in font units.
    descent_ = -descent_;
    readUnderline(data, size, offset);
}

FontFace::~FontFace() = default;

// stb_truetype does not read the 'post' table, where the face keeps where
// its underline goes; without one, fall back to common proportions.
void FontFace::readUnderline(const unsigned char* data, std::size_t size, int fontOffset) {
    // The scale for a one-pixel em is 1 / unitsPerEm, so inverting it recovers the units. For
    // example, 1/2048 gives 2048.
    const int unitsPerEm = int(std::lround(1.0 / stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f)));
    // Fallback values, used when no 'post' table is found. For 2048 units this gives a position of
    // 204 and a thickness of 102.
    underlinePosition_ = unitsPerEm / 10;
    underlineThickness_ = unitsPerEm / 20;

    const std::size_t base = std::size_t(fontOffset);
    // The big-endian 16-bit table count at byte 4 of the header.
    const std::size_t tables = std::size_t(data[base + 4]) << 8 | data[base + 5];
    for (std::size_t i = 0; i < tables; ++i) {
        // Table records are 16 bytes each (tag, checksum, offset, length) and follow the 12-byte
        // header. Each record is checked against size before it is read.
        const std::size_t record = base + 12 + i * 16;
        if (record + 16 > size) return;
        if (readU32(data + record) != 0x706F7374u) continue;  // 'post'
        const std::size_t post = readU32(data + record + 8);
        if (post + 12 > size) return;
        // The table stores a signed value that is negative below the baseline. Negating it makes a
        // positive value mean below, matching the y-down pixel coordinates.
        underlinePosition_ = -readI16(data + post + 8);
        underlineThickness_ = readI16(data + post + 10);
        return;
    }
}

float FontFace::scaleForPixelSize(double pixelSize) const {
    return valid_ ? stbtt_ScaleForMappingEmToPixels(info_.get(), float(pixelSize)) : 0.0f;
}

int FontFace::glyphIndex(char32_t codePoint) const {
    return valid_ ? stbtt_FindGlyphIndex(info_.get(), int(codePoint)) : 0;
}

int FontFace::advance(int glyph) const {
    if (!valid_) return 0;
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &leftBearing);
    return advance;
}

int FontFace::kerning(int leftGlyph, int rightGlyph) const {
    return valid_ ? stbtt_GetGlyphKernAdvance(info_.get(), leftGlyph, rightGlyph) : 0;
}

GlyphBitmap FontFace::rasterize(int glyph, float scale) const {
    GlyphBitmap bitmap;
    if (!valid_) return bitmap;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    // A glyph with no outline, such as a space, has an empty box and gets an empty bitmap.
    if (x1 <= x0 || y1 <= y0) return bitmap;
    // Left and top are offsets from the pen position on the baseline, with y going down, so top is
    // usually negative.
    bitmap.left = x0;
    bitmap.top = y0;
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    bitmap.coverage.resize(std::size_t(bitmap.width) * std::size_t(bitmap.height));
    // The row stride equals the width, so the coverage rows are packed with no padding.
    stbtt_MakeGlyphBitmap(info_.get(), bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width, scale, scale,
                          glyph);
    return bitmap;
}

}  // namespace gui

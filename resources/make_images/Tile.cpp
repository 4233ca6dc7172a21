// The logo tile (image 0) and the two overlays drawn on top of it: the web
// address (image 1) and the word VINYL (image 2). The editor draws the version
// text at (15, 85), so the address sits just above it, left-aligned with it,
// and the two read as one footer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "Pictures.h"

namespace {

// All three pictures in this file are 99 x 99. The same size is used as the far edge for the
// tile's bevel and as the width that the word VINYL and its rules are centred in.
constexpr int kTileSize = 99;
constexpr float kPi = 3.14159265f;

// ---- Logo tile ---------------------------------------------------------

constexpr Vec2 kMarkCentre{49.5f, 45.5f};
// The rim is a band 2.4 pixels wide (twice kRimHalfWidth) centred on radius 23.
constexpr float kMarkRadius = 23.0f;
constexpr float kRimHalfWidth = 1.2f;
constexpr float kTailHalfWidth = 1.9f;
// The tail lies on the down-right diagonal. Its two ends are about 15.6 and 31.8 pixels from the
// centre, so it crosses the rim at radius 23 and runs past it.
constexpr Vec2 kTailStart{kMarkCentre.x + 11.0f, kMarkCentre.y + 11.0f};
constexpr Vec2 kTailEnd{kMarkCentre.x + 22.5f, kMarkCentre.y + 22.5f};

const Rgb kMarkCyan = Hex(0x8ef6ea);

// r is the distance from (49.5, 44) over 70. At the corner (0, 0) that is 66.2 / 70 ≈ 0.95, which
// is almost fully the dark colour. The noise then scales the brightness by 0.93 plus 0.14 times
// the fractal, a gentle mottling.
Rgb TileBackground(Vec2 p) {
    const float r = Length(p - Vec2{49.5f, 44.0f}) / 70.0f;
    const Rgb base = Mix(Hex(0x166a6c), Hex(0x021416), Smoothstep(0.0f, 1.0f, r));
    return base * (0.93f + 0.14f * Fractal(p * 0.09f, 11, 4));
}

// Distance to the mark's outline: the rim of the record and the tail.
float MarkDistance(Vec2 p) {
    // The distance is negative only within 1.2 pixels of radius 23, so the ring has an inside and
    // an outside edge.
    const float rim = std::fabs(Length(p - kMarkCentre) - kMarkRadius) - kRimHalfWidth;
    return std::min(rim, SegmentDistance(p, kTailStart, kTailEnd) - kTailHalfWidth);
}

// band is 1 between radii 9.5 and 20 and ramps off over one pixel at each side. ring repeats every
// 1.6 pixels of radius. sheen peaks where angle + 0.75π is 0 or π, which is the upper-left and
// lower-right diagonals. The power of 6 narrows those peaks.
Rgb GroovedDisc(Vec2 p) {
    const Vec2 d = p - kMarkCentre;
    const float r = Length(d);
    const float angle = std::atan2(d.y, d.x);
    const float band = Smoothstep(8.5f, 9.5f, r) * (1 - Smoothstep(20.0f, 21.0f, r));
    const float ring = 0.5f + 0.5f * std::sin(r * 2 * kPi / 1.6f);
    // The noise is sampled with a fixed second coordinate, so it changes only with radius and
    // looks like uneven grooves all round.
    const float fine = ValueNoise({r * 2.5f, 0.5f}, 21);
    const float sheen = std::pow(std::fabs(std::cos(angle + 0.75f * kPi)), 6.0f);
    Rgb c = Hex(0x051619);
    c = c + Hex(0x2c8f89) * (band * (0.22f * ring + 0.18f * fine));
    c = c + Hex(0x8ff8ec) * (band * sheen * (0.22f + 0.22f * ring));
    return c;
}

Rgb DiscLabel(Vec2 p) {
    // t runs from 0 at the label's top (centre y − 6.5) to 1 at its bottom (centre y + 6.5), so
    // the label is bright at the top and darker below.
    const float t = Clamp01((p.y - kMarkCentre.y + 6.5f) / 13.0f);
    return Mix(Hex(0xa6fbef), Hex(0x1f9d96), t);
}

// Each Over paints on top of the layers before it, so the order of the calls is the stacking
// order, from the background up to the vignette.
Pixel ShadeLogoTile(Vec2 p) {
    Pixel out = Opaque(TileBackground(p));
    const float mark = MarkDistance(p);
    // The distance is clamped at 0, so the whole outline gets the full 0.42 glow. At 6.5 pixels
    // out the glow has fallen to e^-1, about 37% of that.
    Over(out, Hex(0x46e6d6), 0.42f * Gauss(std::max(mark, 0.0f), 6.5f));

    const float r = Length(p - kMarkCentre);
    // These four layers are the disc out to the rim, the label inside radius 6.5, a thin dark line
    // on the label's edge, and the centre hole of radius 1.3.
    Over(out, GroovedDisc(p), Coverage(r - kMarkRadius));
    Over(out, DiscLabel(p), Coverage(r - 6.5f));
    Over(out, Hex(0x04292b), Coverage(std::fabs(r - 6.5f) - 0.35f));
    Over(out, Hex(0x021012), Coverage(r - 1.3f));

    // Rim, lit from the upper left.
    const float light = 0.5f - 0.5f * Dot(Normalized(p - kMarkCentre + Vec2{0.01f, 0}), Normalized({1, 1}));
    // light is 0.5 − 0.5 × dot(direction, diagonal). At the upper-left of the rim the dot is −1,
    // so light is 1; at the lower-right it is 0. The 0.01 nudge keeps the vector non-zero at the
    // exact centre.
    Over(out, Mix(Hex(0x3cc2b8), kMarkCyan, 0.45f + 0.55f * light),
         Coverage(std::fabs(r - kMarkRadius) - kRimHalfWidth));

    // The tail cuts through the rim with a dark moat on either side.
    const float tail = SegmentDistance(p, kTailStart, kTailEnd);
    // The moat is 1.4 pixels wider than the tail on each side. The smoothstep fades it in between
    // radii 14 and 18, so it shows only where the tail meets the disc's outer part and the rim.
    Over(out, Hex(0x042426), Coverage(tail - kTailHalfWidth - 1.4f) * Smoothstep(kMarkRadius - 9, kMarkRadius - 5, r));
    Over(out, kMarkCyan, Coverage(tail - kTailHalfWidth));

    // Bevelled tile edge and vignette.
    const float nearEdge = std::min(p.x, p.y);
    // nearEdge and farEdge are the distances to the top/left and bottom/right edges. The first
    // gets a pale highlight 1.3 pixels wide, the second a darker shade 1.6 wide.
    const float farEdge = std::min(kTileSize - p.x, kTileSize - p.y);
    Over(out, Hex(0xbff6f0), 0.16f * Gauss(nearEdge, 1.3f));
    Over(out, Hex(0x000000), 0.45f * Gauss(farEdge, 1.6f));
    return out;
}

// ---- Web address -------------------------------------------------------

constexpr char kWebAddress[] = "qovantrix.com";
// With 9 rows from y = 74, the text covers rows 74 to 82, ending just above the version text at y
// = 85.
constexpr Vec2 kAddressOrigin{15, 74};  // top-left of the text's cell
constexpr int kGlyphRows = 9;           // 2 ascender, 5 body, 2 descender

// Glyphs given fewer than 9 rows leave the remaining pointers null. RowWidth reads those as empty
// rows.
struct Glyph {
    char character;
    const char* rows[kGlyphRows];
};

// Lower-case pixel glyphs of the address, '#' marking ink.
constexpr Glyph kGlyphs[] = {
    {'q', {"", "", ".###", "#..#", "#..#", "#..#", ".###", "...#", "...#"}},
    {'o', {"", "", ".##.", "#..#", "#..#", "#..#", ".##."}},
    {'v', {"", "", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'a', {"", "", "###.", "...#", ".###", "#..#", ".###"}},
    {'n', {"", "", "###.", "#..#", "#..#", "#..#", "#..#"}},
    {'t', {"", ".#.", "###", ".#.", ".#.", ".#.", "..#"}},
    {'r', {"", "", "#.##", "##..", "#...", "#...", "#..."}},
    {'i', {"#", "", "#", "#", "#", "#", "#"}},
    {'x', {"", "", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'.', {"", "", "", "", "", "", "#"}},
    {'c', {"", "", ".###", "#...", "#...", "#...", ".###"}},
    {'m', {"", "", "####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
};

// A linear search of kGlyphs by character.
const Glyph& FindGlyph(char c) {
    return *std::find_if(std::begin(kGlyphs), std::end(kGlyphs), [c](const Glyph& g) { return g.character == c; });
}

int RowWidth(const char* row) { return row ? static_cast<int>(std::strlen(row)) : 0; }

// The glyph's advance is its widest row, so ragged rows still share one column grid.
int GlyphWidth(const Glyph& g) {
    int width = 0;
    for (const char* row : g.rows) width = std::max(width, RowWidth(row));
    return width;
}

// Whether the address puts ink on the pixel at (x, y) relative to its origin.
bool AddressInk(int x, int y) {
    // Glyphs are laid out left to right, each followed by one blank column. The first glyph, 4
    // wide, covers x 0 to 3, column 4 is the gap, and the next glyph starts at x = 5.
    if (y < 0 || y >= kGlyphRows) return false;
    int left = 0;
    for (const char* c = kWebAddress; *c; ++c) {
        const Glyph& g = FindGlyph(*c);
        const int width = GlyphWidth(g);
        if (x >= left && x < left + width) {
            const char* row = g.rows[y];
            // A row shorter than the glyph puts no ink past its own end.
            return x - left < RowWidth(row) && row[x - left] == '#';
        }
        left += width + 1;
    }
    return false;
}

Pixel ShadeWebAddress(Vec2 p) {
    // Flooring maps every supersample inside a picture pixel to the same glyph cell. The text is
    // therefore drawn one glyph cell per pixel, with hard edges.
    const int x = static_cast<int>(std::floor(p.x - kAddressOrigin.x));
    const int y = static_cast<int>(std::floor(p.y - kAddressOrigin.y));
    Pixel out = kClear;
    // Ink at (x − 1, y − 1) puts a shadow on the pixel one down and one right of each ink pixel.
    // It is painted first, so the text covers it where the two overlap.
    if (AddressInk(x - 1, y - 1)) Over(out, Hex(0x001030), 0.6f);
    // (y − 1) / 6 is 0 at row 1 and 1 at row 7, so the lowercase body (rows 2 to 6) goes from
    // light to deeper blue.
    if (AddressInk(x, y)) Over(out, Mix(Hex(0x8cc8ff), Hex(0x2f7fff), Clamp01((y - 1) / 6.0f)), 1);
    return out;
}

// ---- VINYL -------------------------------------------------------------

constexpr float kLetterHeight = 11.0f;
// The letters span y = 7 to 18. kStrokeHalfWidth makes each stroke 2.3 pixels thick.
constexpr float kLetterTop = 7.0f;
constexpr float kStrokeHalfWidth = 1.15f;

// The ends are scaled by kLetterHeight, so 1 means the letter's full 11 pixels.
struct Stroke {
    Vec2 a, b;  // in letter heights, from the letter's top-left
};

// A width of 0 suits the single vertical stroke of I: its advance is only the gap.
struct Letter {
    float width;  // in letter heights
    std::vector<Stroke> strokes;
};

// The static table is built on the first call and shared by every later call.
const std::vector<Letter>& VinylLetters() {
    static const std::vector<Letter> letters = {
        {0.8f, {{{0, 0}, {0.4f, 1}}, {{0.4f, 1}, {0.8f, 0}}}},                                   // V
        {0.0f, {{{0, 0}, {0, 1}}}},                                                              // I
        {0.7f, {{{0, 1}, {0, 0}}, {{0, 0}, {0.7f, 1}}, {{0.7f, 1}, {0.7f, 0}}}},                 // N
        {0.8f, {{{0, 0}, {0.4f, 0.5f}}, {{0.8f, 0}, {0.4f, 0.5f}}, {{0.4f, 0.5f}, {0.4f, 1}}}},  // Y
        {0.6f, {{{0, 0}, {0, 1}}, {{0, 1}, {0.6f, 1}}}},                                         // L
    };
    return letters;
}

constexpr float kLetterGap = 0.45f;  // in letter heights

float WordWidth() {
    float width = 0;
    for (const Letter& l : VinylLetters()) width += l.width;
    return (width + kLetterGap * (VinylLetters().size() - 1)) * kLetterHeight;
}

// Distance to the centre lines of the word's strokes.
float WordDistance(Vec2 p) {
    // (99 − 51.7) / 2 = 23.65 pixels centres the word in the tile.
    float left = (kTileSize - WordWidth()) / 2;
    // The large starting value means the first stroke always replaces it.
    float distance = 1e9f;
    for (const Letter& l : VinylLetters()) {
        for (const Stroke& s : l.strokes) {
            const Vec2 a{left + s.a.x * kLetterHeight, kLetterTop + s.a.y * kLetterHeight};
            const Vec2 b{left + s.b.x * kLetterHeight, kLetterTop + s.b.y * kLetterHeight};
            distance = std::min(distance, SegmentDistance(p, a, b));
        }
        left += (l.width + kLetterGap) * kLetterHeight;
    }
    return distance;
}

// Hairlines either side of the word, fading outwards.
float RuleCoverage(Vec2 p) {
    // gap = 51.7 / 2 + 5 = 30.85 and length = 49.5 − 8 − 30.85 = 10.65. Each rule therefore runs
    // from 30.85 to 41.5 pixels from the centre, one pixel tall on the letters' middle line at y =
    // 12.5. fade dims it to 0.2 at its outer end.
    constexpr float kMargin = 8;
    const float gap = WordWidth() / 2 + 5;
    const float offset = std::fabs(p.x - kTileSize / 2.0f) - gap;
    const float length = kTileSize / 2.0f - kMargin - gap;
    if (offset < 0 || offset > length) return 0;
    const float fade = 1 - 0.8f * Smoothstep(0, length, offset);
    return Coverage(std::fabs(p.y - (kLetterTop + kLetterHeight / 2)) - 0.5f) * fade;
}

Pixel ShadeVinylWord(Vec2 p) {
    Pixel out = kClear;
    // Measuring at p − (0.8, 1) moves the word's shape by +(0.8, 1), down and to the right, for a
    // soft 2-pixel shadow.
    const float shadow = WordDistance(p - Vec2{0.8f, 1.0f}) - kStrokeHalfWidth;
    Over(out, Hex(0x120000), 0.5f * Halo(shadow, 2.0f));
    const float stroke = WordDistance(p) - kStrokeHalfWidth;
    // The dark outline reaches 0.8 pixels beyond the red stroke, which is painted over it.
    Over(out, Hex(0x4a0006), 0.8f * Coverage(stroke - 0.8f));
    const Rgb red = Mix(Hex(0xff6a56), Hex(0xc0101c), Clamp01((p.y - kLetterTop) / kLetterHeight));
    Over(out, red, Coverage(stroke));
    Over(out, Hex(0xe0222a), RuleCoverage(p));
    return out;
}

}  // namespace

// Only the opaque tile gets grain. The two overlays are returned as rendered.
Picture PaintLogoTile() {
    Picture picture = Render(kTileSize, kTileSize, false, ShadeLogoTile);
    AddGrain(picture, 0.012f, 101);
    return picture;
}

Picture PaintWebAddress() { return Render(kTileSize, kTileSize, true, ShadeWebAddress); }

Picture PaintVinylWord() { return Render(kTileSize, kTileSize, true, ShadeVinylWord); }

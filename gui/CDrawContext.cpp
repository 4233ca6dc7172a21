/*
 * Implements the drawing calls on a raster canvas and a glyph cache, turning shapes and text into
 * canvas fills and blends after truncating coordinates to pixels. Colours, draw mode, font and pen
 * are kept here and read by later drawing calls, so they must be set before drawing. Text narrows
 * the canvas clip for one call and then restores it.
 */
#include "gui/CDrawContext.h"

#include "gui/raster/Canvas.h"
#include "gui/raster/LineRasterizer.h"
#include "gui/raster/PixelCoord.h"
#include "gui/raster/PixelRect.h"
#include "gui/text/FontLibrary.h"
#include "gui/text/GlyphCache.h"
#include "gui/text/ScaledFont.h"

using gui::PixelRect;
using gui::roundToPixel;
using gui::toPixel;

CDrawContext::CDrawContext(int width, int height)
    : canvas_(std::make_unique<gui::Canvas>(width, height)), glyphs_(std::make_unique<gui::GlyphCache>()) {}

CDrawContext::~CDrawContext() = default;

int CDrawContext::width() const { return canvas_->width(); }

int CDrawContext::height() const { return canvas_->height(); }

const std::uint8_t* CDrawContext::pixels() const { return canvas_->data(); }

// A bounds-checked position becomes a byte offset in size_t; (3, 2) in a 10-wide buffer starts at
// (2 * 10 + 3) * 4 = 92.
CColor CDrawContext::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return CColor{0, 0, 0, 0};
    const std::uint8_t* px = pixels() + (std::size_t(y) * std::size_t(width()) + std::size_t(x)) * 4;
    return CColor{px[0], px[1], px[2], px[3]};
}

void CDrawContext::fillAll(CColor color) { canvas_->fill(color); }

void CDrawContext::setClipRect(const CRect& clip) { canvas_->setClip(PixelRect::from(clip)); }

CRect CDrawContext::getClipRect() const { return canvas_->clip().toRect(); }

void CDrawContext::moveTo(const CPoint& point) {
    penX_ = toPixel(point.x);
    penY_ = toPixel(point.y);
}

// The line starts at the pen left by moveTo or the previous lineTo, so consecutive calls draw a
// connected polyline.
void CDrawContext::lineTo(const CPoint& point) {
    const int x = toPixel(point.x);
    const int y = toPixel(point.y);
    if (antiAlias_) {
        gui::drawSmoothLine(*canvas_, penX_, penY_, x, y, frameColor_);
    } else {
        gui::drawAliasedLine(*canvas_, penX_, penY_, x, y, frameColor_);
    }
    penX_ = x;
    penY_ = y;
}

void CDrawContext::drawRect(const CRect& rect, int style) {
    const PixelRect area = PixelRect::from(rect);
    if (area.empty()) return;
    if (style == kDrawFilled || style == kDrawFilledAndStroked) canvas_->fillRect(area, fillColor_);
    // Filled alone stops here, and a style other than the three known ones draws nothing at all.
    if (style != kDrawStroked && style != kDrawFilledAndStroked) return;

    // Each border pixel exactly once, so a translucent frame blends evenly.
    const auto& [left, top, right, bottom] = area;
    // For a 5 x 3 area the top and bottom rows take 5 pixels each and the side columns only the
    // middle row; a 1-high area gets only the top row, and a 1-wide area only the left column.
    canvas_->fillRect({left, top, right, top + 1}, frameColor_);
    if (bottom - top > 1) canvas_->fillRect({left, bottom - 1, right, bottom}, frameColor_);
    if (bottom - top > 2) {
        canvas_->fillRect({left, top + 1, left + 1, bottom - 1}, frameColor_);
        if (right - left > 1) canvas_->fillRect({right - 1, top + 1, right, bottom - 1}, frameColor_);
    }
}

void CDrawContext::setFont(const CFontDesc* font, double pixelSize, int style) {
    // Cleared first so a failed lookup leaves no font selected instead of the previous one.
    font_ = nullptr;
    underline_ = false;
    if (!font) return;
    const double size = pixelSize > 0 ? pixelSize : font->getSize();
    // Only bold, italic and underline bits survive; style 13 keeps bold and underline.
    const int bits = (style >= 0 ? style : font->getStyle()) & (kBoldFace | kItalicFace | kUnderlineFace);
    const gui::FontFace* face = gui::embeddedFace(gui::familyForName(font->getName()), gui::faceStyleFor(bits));
    if (!face) return;
    // The size is rounded before the lookup, so 12.4 asks for the same pixel size as 12.0.
    font_ = &glyphs_->font(*face, roundToPixel(size));
    underline_ = gui::isUnderlined(bits);
}

double CDrawContext::getStringWidth(const char* utf8) const { return font_ ? font_->stringWidth(utf8) : -1.0; }

double CDrawContext::getFontLineHeight() const { return font_ ? font_->lineHeight() : -1.0; }

void CDrawContext::drawString(const char* utf8, const CRect& rect, int align) {
    if (!utf8 || !font_) return;
    const double width = font_->stringWidth(utf8);
    double x = rect.left;
    if (align == kRightText) {
        x = rect.right - width;
    } else if (align == kCenterText) {
        // For a rectangle from 0 to 100 and a string 40 wide, x = 0 + 50 - 20 = 30.
        x = rect.left + (rect.right - rect.left) / 2 - width / 2;
    }
    // y is the reference row; the line box ends on it, so a line of the
    // font's size sits centred in the rectangle.
    const double y = rect.bottom - ((rect.bottom - rect.top) / 2 - font_->pixelSize() / 2.0 + 1);
    const int baseline = roundToPixel(y + 1 - font_->lineHeight()) + font_->ascent();

    const PixelRect savedClip = canvas_->clip();
    // The text is clipped to the rectangle and to the clip already set, whichever is smaller.
    canvas_->setClip(savedClip.intersect(PixelRect::from(rect)));
    font_->layout(utf8, [&](const gui::Glyph& glyph, double pen) {
        const gui::GlyphBitmap& b = glyph.bitmap;
        // Each glyph lands at the pen advance from x, offset by its bitmap's left and top from the
        // baseline.
        canvas_->blendCoverage(roundToPixel(x + pen) + b.left, baseline + b.top, b.width, b.height, b.coverage.data(),
                               b.width, fontColor_);
    });
    if (underline_) {
        // The underline spans the measured string width starting at x.
        const int top = baseline + font_->underlineOffset();
        canvas_->fillRect({roundToPixel(x), top, roundToPixel(x + width), top + font_->underlineThickness()},
                          fontColor_);
    }
    // Restored so the rectangle doesn't stay as the clip for later drawing.
    canvas_->setClip(savedClip);
}

void CDrawContext::drawBitmap(const CBitmap* bitmap, const CRect& destination, const CPoint& source) {
    if (!bitmap) return;
    const int x = toPixel(destination.left);
    const int y = toPixel(destination.top);
    // The source area has the destination's size, since nothing is scaled.
    const int w = toPixel(destination.right - destination.left);
    const int h = toPixel(destination.bottom - destination.top);
    const int sx = toPixel(source.x);
    const int sy = toPixel(source.y);

    // The part of the requested source area the bitmap actually has; the
    // canvas then clips its destination.
    const int bw = bitmap->getWidth();
    // A 50 x 40 bitmap read from (40, 30) with a 20 x 20 destination leaves area {40, 30, 50, 40},
    // a 10 x 10 copy; a negative sx shifts the destination right by the same amount.
    const PixelRect area = PixelRect{sx, sy, sx + w, sy + h}.intersect({0, 0, bw, bitmap->getHeight()});
    if (area.empty()) return;
    const std::uint8_t* first =
        bitmap->pixels() + (std::size_t(area.top) * std::size_t(bw) + std::size_t(area.left)) * 4;
    // Rows of the source advance by the bitmap's full width bw, not by the copied width.
    canvas_->blendImage(x + (area.left - sx), y + (area.top - sy), area.width(), area.height(), first, bw);
}

// Software renderer for the editor: draws lines, rectangles, text and
// bitmaps into its own opaque RGBA frame buffer (row-major, 4 bytes per
// pixel in R, G, B, A order), which the window then shows. Coordinates are
// pixels, origin top-left, y down. Everything is blended source-over and
// clipped; no coordinate, however wild, writes outside the buffer.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/CBitmap.h"
#include "gui/CColor.h"
#include "gui/CFontDesc.h"
#include "gui/CPoint.h"
#include "gui/CRect.h"

namespace gui {
class Canvas;
class GlyphCache;
class ScaledFont;
}  // namespace gui

enum CDrawStyle {
    kDrawStroked = 0,
    kDrawFilled = 1,
    kDrawFilledAndStroked = 2,
};

enum CHoriTxtAlign {
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2,
};

class CDrawContext {
public:
    // Starts opaque black, clipped to the whole buffer, aliased drawing,
    // all colours opaque black and no font.
    CDrawContext(int width, int height);
    ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    int width() const;
    int height() const;
    const std::uint8_t* pixels() const;
    // Transparent black for positions outside the buffer.
    CColor pixelAt(int x, int y) const;

    // Replaces every pixel, ignoring the clip and the colour's opacity.
    void fillAll(CColor color);

    void setDrawMode(bool antiAlias) { antiAlias_ = antiAlias; }
    void setFrameColor(CColor color) { frameColor_ = color; }
    void setFillColor(CColor color) { fillColor_ = color; }
    void setFontColor(CColor color) { fontColor_ = color; }

    // Corners are ordered and truncated toward zero; the clip never extends
    // past the buffer.
    void setClipRect(const CRect& clip);
    CRect getClipRect() const;

    // End points are truncated toward zero. The line runs from the pen to
    // the end point, drawing the start pixel but not the end pixel, and the
    // pen moves to the end point.
    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point);

    // Fills columns [left, right) and rows [top, bottom) (ordered, truncated)
    // in the fill colour; the outline is the one-pixel border of that same
    // area, in the frame colour.
    void drawRect(const CRect& rect, int style = kDrawStroked);

    // Copies what it needs from the description. A size <= 0 takes the
    // description's size and a negative style its style; sizes are rounded
    // to whole pixels, which are the em height (as a negative LOGFONT height
    // is on Windows). Null selects no font.
    void setFont(const CFontDesc* font, double pixelSize = 0, int style = -1);
    // Advances plus kerning, in pixels; -1 with no font selected.
    double getStringWidth(const char* utf8) const;
    // Ascent plus descent in pixels; -1 with no font selected.
    double getFontLineHeight() const;
    // Draws one line of text in the font colour, clipped to the rectangle,
    // aligned horizontally by align and centred vertically on a line of the
    // font's size.
    void drawString(const char* utf8, const CRect& rect, int align = kCenterText);

    // Copies the area of the bitmap starting at source, of the destination's
    // size, to the destination's top-left corner without scaling.
    void drawBitmap(const CBitmap* bitmap, const CRect& destination, const CPoint& source = {});

private:
    std::unique_ptr<gui::Canvas> canvas_;
    std::unique_ptr<gui::GlyphCache> glyphs_;
    gui::ScaledFont* font_ = nullptr;  // owned by glyphs_
    bool underline_ = false;
    bool antiAlias_ = false;
    CColor frameColor_;
    CColor fillColor_;
    CColor fontColor_;
    int penX_ = 0;
    int penY_ = 0;
};

/*
 * Checks which pixels drawRect fills and strokes when a rectangle is given with its corners in any
 * order or with fractional coordinates. The RectContext fixture paints a 12 x 10 black context
 * with distinct fill and frame colours. inArea and onBorder give the expected pixels for x in [2,
 * 7) and y in [3, 6). Every pixel is compared, so both missing and stray pixels fail.
 */
#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "gui/CDrawContext.h"

namespace {

// Fill and frame each use a different channel, so every pixel shows which one painted it.
constexpr CColor kFill{0, 200, 0, 255};
constexpr CColor kFrame{200, 0, 0, 255};

// Pixels of x in [2, 7) and y in [3, 6), whichever way the corners come.
const CRect kSameArea[] = {
    {2, 3, 7, 6},
    {7, 6, 2, 3},
    {7, 3, 2, 6},
    {2.7, 3.2, 7.9, 6.99},
};

struct RectContext : ::testing::Test {
    CDrawContext ctx{12, 10};
    RectContext() {
        ctx.setFillColor(kFill);
        ctx.setFrameColor(kFrame);
    }
    static bool inArea(int x, int y) { return x >= 2 && x < 7 && y >= 3 && y < 6; }
    // The outline is the outer ring of the filled area, columns 2 and 6 and rows 3 and 5, not the
    // coordinates 7 and 6 that lie past it.
    static bool onBorder(int x, int y) { return inArea(x, y) && (x == 2 || x == 6 || y == 3 || y == 5); }
};

}  // namespace

TEST_F(RectContext, FilledCoversTheHalfOpenArea) {
    for (const CRect& r : kSameArea) {
        ctx.fillAll(probe::kBlack);
        ctx.drawRect(r, kDrawFilled);
        for (int y = 0; y < ctx.height(); ++y) {
            for (int x = 0; x < ctx.width(); ++x) {
                EXPECT_EQ(ctx.pixelAt(x, y), inArea(x, y) ? kFill : probe::kBlack)
                    << x << "," << y << " for " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
            }
        }
    }
}

TEST_F(RectContext, OutlineIsTheBorderOfTheFilledArea) {
    for (const CRect& r : kSameArea) {
        ctx.fillAll(probe::kBlack);
        ctx.drawRect(r, kDrawStroked);
        for (int y = 0; y < ctx.height(); ++y) {
            for (int x = 0; x < ctx.width(); ++x) {
                EXPECT_EQ(ctx.pixelAt(x, y), onBorder(x, y) ? kFrame : probe::kBlack) << x << "," << y;
            }
        }
    }
}

TEST_F(RectContext, FilledAndOutlinedFramesTheFill) {
    ctx.drawRect({2, 3, 7, 6}, kDrawFilledAndStroked);
    for (int y = 0; y < ctx.height(); ++y) {
        for (int x = 0; x < ctx.width(); ++x) {
            // Border pixels must end up in the frame colour, so the stroke covers the fill on the
            // outer ring.
            const CColor expected = onBorder(x, y) ? kFrame : inArea(x, y) ? kFill : probe::kBlack;
            EXPECT_EQ(ctx.pixelAt(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(RectContext, TranslucentOutlineBlendsEveryPixelOnce) {
    // These are a full rectangle, a one-column one, a one-row one and a single pixel. In each,
    // sides share corners or overlap completely, yet every lit pixel must be blended only once,
    // giving red 128.
    for (const CRect& r : {CRect{2, 3, 7, 6}, CRect{2, 3, 3, 6}, CRect{2, 3, 7, 4}, CRect{2, 3, 3, 4}}) {
        ctx.fillAll(probe::kBlack);
        ctx.setFrameColor(CColor{255, 0, 0, 128});
        ctx.drawRect(r, kDrawStroked);
        const probe::PixelSet lit = probe::litPixels(ctx);
        EXPECT_FALSE(lit.empty());
        for (const auto& [x, y] : lit) EXPECT_EQ(ctx.pixelAt(x, y).r, 128) << x << "," << y;
    }
}

TEST_F(RectContext, EmptyAreaDrawsNothing) {
    // Zero width, zero height, and 2.2..2.9, whose ends both truncate to 2, so no pixels are
    // covered.
    for (const CRect& r : {CRect{4, 3, 4, 8}, CRect{2, 5, 9, 5}, CRect{2.2, 3, 2.9, 8}}) {
        ctx.drawRect(r, kDrawFilledAndStroked);
    }
    EXPECT_TRUE(probe::inkBox(ctx).empty());
}

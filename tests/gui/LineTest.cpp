/*
 * Pins down which pixels aliased and anti-aliased lines paint. drawLine sets the mode and frame
 * colour on a fresh 10 x 10 context, strokes one segment with moveTo and lineTo, and returns the
 * set of non-black pixels. Aliased cases compare that set exactly. Smooth lines are judged by
 * total ink, bounds and partial coverage, except axis-aligned ones, which must match the aliased
 * pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PixelProbe.h"
#include "gui/CDrawContext.h"

using probe::PixelSet;

namespace {

struct LineCase {
    const char* name;
    CPoint from;
    CPoint to;
    PixelSet expected;
};

// End points are truncated toward zero; the start pixel is drawn and the
// end pixel is not.
const LineCase kAliasedLines[] = {
    {"horizontal", {2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
    {"horizontal backwards", {6, 3}, {2, 3}, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
    {"vertical", {4, 1}, {4, 5}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
    {"diagonal", {1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    {"shallow", {0, 0}, {8, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}}},
    {"steep upward leftward", {3, 8}, {1, 0}, {{3, 8}, {3, 7}, {2, 6}, {2, 5}, {2, 4}, {2, 3}, {1, 2}, {1, 1}}},
    {"fractions truncated", {2.9, 3.7}, {6.99, 3.2}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
    {"negative fraction truncated toward zero", {-0.9, 2}, {3.5, 2}, {{0, 2}, {1, 2}, {2, 2}}},
    {"single point", {5, 5}, {5.7, 5.2}, {}},
};

PixelSet drawLine(bool antiAlias, CPoint from, CPoint to, CColor color = probe::kWhite) {
    CDrawContext ctx(10, 10);
    ctx.setDrawMode(antiAlias);
    ctx.setFrameColor(color);
    ctx.moveTo(from);
    ctx.lineTo(to);
    return probe::litPixels(ctx);
}

}  // namespace

TEST(AliasedLine, DrawsExactlyTheBresenhamPixels) {
    for (const LineCase& c : kAliasedLines) {
        EXPECT_EQ(drawLine(false, c.from, c.to), c.expected) << c.name;
    }
}

// Each segment leaves out its end pixel, which becomes the start of the next one. The closing
// segment ends on (1, 1), which was already drawn. Every pixel is blended once, so red is exactly
// 128; a doubled pixel would be brighter.
TEST(AliasedLine, PolylineContinuesFromTheEndPointAndPaintsJointsOnce) {
    CDrawContext ctx(10, 10);
    ctx.setFrameColor(CColor{255, 0, 0, 128});
    ctx.moveTo({1, 1});
    ctx.lineTo({4, 1});
    ctx.lineTo({4, 4});
    ctx.lineTo({1, 1});
    const PixelSet expected{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {3, 3}, {2, 2}};
    EXPECT_EQ(probe::litPixels(ctx), expected);
    for (const auto& [x, y] : expected) EXPECT_EQ(ctx.pixelAt(x, y).r, 128) << x << "," << y;
}

TEST(SmoothLine, AxisAlignedLinesMatchTheAliasedOnes) {
    for (const LineCase& c : kAliasedLines) {
        // Only cases where the truncated x or y values match are kept. This includes the
        // single-point case, which must stay empty.
        if (std::trunc(c.from.x) != std::trunc(c.to.x) && std::trunc(c.from.y) != std::trunc(c.to.y)) continue;
        EXPECT_EQ(drawLine(true, c.from, c.to), c.expected) << c.name;
    }
}

TEST(SmoothLine, SpreadsOnePixelOfInkPerStepBetweenTheEndPoints) {
    CDrawContext ctx(40, 20);
    ctx.setDrawMode(true);
    ctx.setFrameColor(probe::kWhite);
    ctx.moveTo({1.9, 1.9});  // truncated to (1, 1) and (31, 11)
    ctx.lineTo({31.9, 11.9});

    // The truncated line runs 30 columns and 10 rows, so it walks 30 columns, while its length is
    // sqrt(1000), about 31.6.
    const double length = std::hypot(30.0, 10.0);
    EXPECT_NEAR(probe::inkAmount(ctx), 30.0, 0.1);  // one per column walked
    EXPECT_GT(probe::inkAmount(ctx), 0.9 * length);
    EXPECT_EQ(ctx.pixelAt(1, 1).r, 255);  // starts on a pixel centre

    const probe::InkBox box = probe::inkBox(ctx);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 31);  // the end column is not drawn
    EXPECT_EQ(box.top, 1);
    EXPECT_LE(box.bottom, 12);

    // At least one pixel strictly between black and full red shows that coverage is split between
    // neighbours.
    bool partial = false;
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 20; ++y) {
            const int r = ctx.pixelAt(x, y).r;
            partial = partial || (r > 0 && r < 255);
        }
    }
    EXPECT_TRUE(partial);
}

TEST(SmoothLine, TranslucentColourScalesTheCoverage) {
    CDrawContext ctx(40, 20);
    ctx.setDrawMode(true);
    ctx.setFrameColor(CColor{255, 255, 255, 128});
    ctx.moveTo({1, 1});
    ctx.lineTo({31, 11});
    // Alpha 128 scales the 30 pixels of ink to about 30 * 128 / 255, roughly 15.06.
    EXPECT_NEAR(probe::inkAmount(ctx), 15.0, 0.3);
}

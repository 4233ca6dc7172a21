/*
 * Tests source-over blending of filled rectangles, the way fillAll overrides clip and alpha, how
 * setClipRect normalises its rectangle, and that shapes never paint outside the clip. Each blend
 * case fills exactly one pixel of a 3 x 3 context and also checks an untouched neighbour. The
 * clipping tests either bound all ink with probe::inkBox or compare a clipped context pixel by
 * pixel with an unclipped one that was drawn with the same settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "PixelProbe.h"
#include "gui/CDrawContext.h"

namespace {

// The background is applied with fillAll and the paint is the fill colour. The expected value is
// what pixel (1, 1) must hold afterwards.
struct BlendCase {
    CColor background;
    CColor paint;
    CColor expected;
};

// Source over: result = paint * a + background * (1 - a), rounded; the
// frame stays opaque.
const BlendCase kBlends[] = {
    {{0, 0, 0, 255}, {255, 0, 0, 128}, {128, 0, 0, 255}},
    {{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
    {{10, 20, 30, 255}, {255, 255, 255, 0}, {10, 20, 30, 255}},
    {{255, 255, 255, 255}, {0, 0, 0, 128}, {127, 127, 127, 255}},
    {{200, 100, 0, 255}, {0, 100, 200, 64}, {150, 100, 50, 255}},
    {{255, 0, 0, 255}, {0, 0, 255, 1}, {254, 0, 1, 255}},
};

}  // namespace

// For example, black at alpha 128 over white gives 255 * (255 - 128) / 255 = 127 per channel, as
// in the fourth case.
TEST(Blending, SourceOverKeepsTheFrameOpaque) {
    for (const BlendCase& c : kBlends) {
        CDrawContext ctx(3, 3);
        ctx.fillAll(c.background);
        ctx.setFillColor(c.paint);
        // The half-open rectangle {1, 1, 2, 2} covers only pixel (1, 1).
        ctx.drawRect({1, 1, 2, 2}, kDrawFilled);
        EXPECT_EQ(ctx.pixelAt(1, 1), c.expected);
        EXPECT_EQ(ctx.pixelAt(0, 0), c.background);
    }
}

TEST(Blending, LayersAccumulate) {
    CDrawContext ctx(1, 1);
    ctx.setFillColor(CColor{255, 0, 0, 128});
    ctx.drawRect({0, 0, 1, 1}, kDrawFilled);
    ctx.setFillColor(CColor{0, 0, 255, 128});
    ctx.drawRect({0, 0, 1, 1}, kDrawFilled);
    // The first layer gives red 255 * 128 / 255 = 128. The second keeps 128 * 127 / 255 = 63.75 of
    // it, which rounds to 64, and adds blue 128.
    EXPECT_EQ(ctx.pixelAt(0, 0), (CColor{64, 0, 128, 255}));
}

TEST(Blending, FillAllReplacesAndIgnoresOpacity) {
    CDrawContext ctx(2, 2);
    EXPECT_EQ(ctx.pixelAt(1, 1), probe::kBlack);
    ctx.setClipRect({0, 0, 1, 1});
    // The clip covers only (0, 0), yet (1, 1) changes, and alpha 0 is still written as fully
    // opaque.
    ctx.fillAll(CColor{9, 8, 7, 0});
    EXPECT_EQ(ctx.pixelAt(1, 1), (CColor{9, 8, 7, 255}));
}

TEST(Clipping, ClipIsOrderedTruncatedAndKeptInsideTheBuffer) {
    CDrawContext ctx(20, 10);
    auto clipOf = [&](CRect r) {
        ctx.setClipRect(r);
        const CRect c = ctx.getClipRect();
        return std::vector<double>{c.left, c.top, c.right, c.bottom};
    };
    EXPECT_EQ(clipOf({2, 3, 8, 9}), (std::vector<double>{2, 3, 8, 9}));
    // Reversed corners are swapped and every value is truncated: 8.9 becomes 8, 9.5 becomes 9, 2.2
    // becomes 2 and 3.7 becomes 3.
    EXPECT_EQ(clipOf({8.9, 9.5, 2.2, 3.7}), (std::vector<double>{2, 3, 8, 9}));
    EXPECT_EQ(clipOf({-5, -5, 100, 100}), (std::vector<double>{0, 0, 20, 10}));
    // A clip lying wholly outside the buffer collapses to all zeros.
    EXPECT_EQ(clipOf({30, 30, 40, 40}), (std::vector<double>{0, 0, 0, 0}));
}

// Everything drawn with a clip lands inside it, whatever the coordinates.
class ClippedDrawing : public ::testing::Test {
protected:
    CDrawContext ctx{30, 30};
    const CRect clip{10, 10, 20, 20};

    // Frame, fill and font are all white, so anything any of them draws counts as ink.
    ClippedDrawing() {
        ctx.setClipRect(clip);
        ctx.setFrameColor(probe::kWhite);
        ctx.setFillColor(probe::kWhite);
        ctx.setFontColor(probe::kWhite);
    }

    void expectInkOnlyInsideClip() {
        const probe::InkBox box = probe::inkBox(ctx);
        // A non-empty box proves that something was drawn at all, so the bounds below are not
        // passed vacuously.
        ASSERT_FALSE(box.empty());
        EXPECT_GE(box.left, 10);
        EXPECT_GE(box.top, 10);
        EXPECT_LE(box.right, 20);
        EXPECT_LE(box.bottom, 20);
    }
};

TEST_F(ClippedDrawing, ShapesCrossingTheClip) {
    for (bool antiAlias : {false, true}) {
        ctx.setDrawMode(antiAlias);
        ctx.moveTo({0, 0});
        ctx.lineTo({29, 25});
        ctx.lineTo({0, 15});
    }
    ctx.drawRect({5, 5, 25, 25}, kDrawFilledAndStroked);
    expectInkOnlyInsideClip();
}

TEST_F(ClippedDrawing, WildCoordinatesAreSafe) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values include infinities, NaN and values just past the 32-bit int range. The plain 15
    // lies inside the clip, so some pairs do draw ink.
    const double wild[] = {1e300, -1e300, inf, -inf, nan, 2147483648.0, -2147483649.0, 15};
    for (bool antiAlias : {false, true}) {
        ctx.setDrawMode(antiAlias);
        for (double a : wild) {
            for (double b : wild) {
                ctx.moveTo({a, b});
                ctx.lineTo({b, 15});
                ctx.drawRect({a, b, 15, 15}, kDrawFilledAndStroked);
            }
        }
    }
    expectInkOnlyInsideClip();
}

TEST(Clipping, ClippedLinesKeepTheirUnclippedPixels) {
    // The walk starts mid-line when the start is outside the clip; it must
    // pick the same pixels as a full walk.
    const CPoint lines[][2] = {{{-40, -13}, {70, 50}}, {{55, 3}, {-20, 38}}, {{7, 70}, {21, -30}}};
    for (bool antiAlias : {false, true}) {
        for (const auto& line : lines) {
            CDrawContext full(40, 40), clipped(40, 40);
            for (CDrawContext* ctx : {&full, &clipped}) {
                ctx->setDrawMode(antiAlias);
                ctx->setFrameColor(probe::kWhite);
                ctx->moveTo(line[0]);
                ctx->lineTo(line[1]);
            }
            // This erases the unclipped strokes but keeps the draw mode and frame colour set in
            // the loop, so only the clip differs between the two contexts.
            clipped.fillAll(probe::kBlack);
            clipped.setClipRect({12, 9, 31, 27});
            clipped.moveTo(line[0]);
            clipped.lineTo(line[1]);
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 40; ++x) {
                    const bool inside = x >= 12 && x < 31 && y >= 9 && y < 27;
                    EXPECT_EQ(clipped.pixelAt(x, y), inside ? full.pixelAt(x, y) : probe::kBlack)
                        << x << "," << y << (antiAlias ? " smooth" : " aliased");
                }
            }
        }
    }
}

TEST(Clipping, FarAwayEndPointsCostNothing) {
    CDrawContext ctx(400, 300);
    ctx.setFrameColor(probe::kWhite);
    // Both ends are clamped far outside; only the columns inside are walked.
    for (int i = 0; i < 200; ++i) {
        ctx.moveTo({-1e12, 100});
        ctx.lineTo({1e12, 101});
    }
    // The nearly flat line crosses column 200 on row 100 or row 101.
    EXPECT_TRUE(probe::isInk(ctx.pixelAt(200, 100)) || probe::isInk(ctx.pixelAt(200, 101)));
}

/*
 * Tests text measurement and drawing through CDrawContext with fonts described by CFontDesc. The
 * Text fixture owns a black 200 x 60 context with a white font colour. useFont builds a
 * description and passes it to setFont, and drawn clears the context, draws one string and returns
 * the bounds of its ink. The cases cover width and line height, horizontal and vertical placement,
 * clipping, styles, family mapping and malformed UTF-8.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PixelProbe.h"
#include "gui/CDrawContext.h"
#include "gui/CFontDesc.h"
#include "gui/SharedPointer.h"

namespace {

class Text : public ::testing::Test {
protected:
    CDrawContext ctx{200, 60};

    Text() { ctx.setFontColor(probe::kWhite); }

    void useFont(const char* family, double size, int style = kNormalFace) {
        // The local pointer releases its reference when useFont returns, so later drawing depends
        // on setFont keeping its own hold on the font.
        const auto font = makeShared<CFontDesc>(family, size, style);
        ctx.setFont(font.get());
    }

    probe::InkBox drawn(const char* text, CRect r, int align) {
        // Clearing first means the box reflects only this string.
        ctx.fillAll(probe::kBlack);
        ctx.drawString(text, r, align);
        return probe::inkBox(ctx);
    }
};

}  // namespace

TEST_F(Text, WidthIsMinusOneWithoutAFont) {
    // -1 is the answer for both width and line height while no font is set, and it returns after
    // setFont(nullptr).
    EXPECT_EQ(ctx.getStringWidth("abc"), -1.0);
    EXPECT_EQ(ctx.getFontLineHeight(), -1.0);
    useFont("Arial", 12);
    EXPECT_GT(ctx.getStringWidth("abc"), 0.0);
    ctx.setFont(nullptr);
    EXPECT_EQ(ctx.getStringWidth("abc"), -1.0);
}

TEST_F(Text, WidthGrowsWithEveryCharacter) {
    for (const char* family : {"Courier New", "Arial"}) {
        useFont(family, 11);
        EXPECT_EQ(ctx.getStringWidth(""), 0.0);
        // Both an empty string and a null string measure 0, not -1, once a font is set.
        EXPECT_EQ(ctx.getStringWidth(nullptr), 0.0);
        const std::string text = "Wow, a turntable! 33 1/3 rpm";
        double previous = 0;
        for (std::size_t n = 1; n <= text.size(); ++n) {
            const double width = ctx.getStringWidth(text.substr(0, n).c_str());
            EXPECT_GT(width, previous) << family << " " << n;
            previous = width;
        }
    }
}

TEST_F(Text, MonospaceAdvancesAreSixTenthsOfTheEm) {
    // The em is the pixel size, as for a negative LOGFONT height on Windows.
    useFont("Courier New", 11);
    // Ten characters at 0.6 of an 11-pixel em give 66, and doubling the size doubles that to 132.
    EXPECT_NEAR(ctx.getStringWidth("0123456789"), 66.0, 0.1);
    EXPECT_DOUBLE_EQ(ctx.getStringWidth("iiii"), ctx.getStringWidth("WWWW"));
    useFont("Courier New", 22);
    EXPECT_NEAR(ctx.getStringWidth("0123456789"), 132.0, 0.1);
}

TEST_F(Text, ProportionalWidthsAndKerning) {
    useFont("Arial", 20);
    EXPECT_LT(ctx.getStringWidth("iiii"), ctx.getStringWidth("WWWW"));
    // With kerning, the pair AV is narrower than A and V measured apart.
    EXPECT_LT(ctx.getStringWidth("AV"), ctx.getStringWidth("A") + ctx.getStringWidth("V"));
}

TEST_F(Text, LineHeightIsAscentPlusDescentInWholePixels) {
    useFont("Courier New", 11);
    EXPECT_EQ(ctx.getFontLineHeight(), 12.0);  // 9 + 3
    useFont("Arial", 14);
    EXPECT_EQ(ctx.getFontLineHeight(), 16.0);                     // 13 + 3
    ctx.setFont(makeShared<CFontDesc>("Arial", 99).get(), 14.4);  // explicit size wins, rounded
    EXPECT_EQ(ctx.getFontLineHeight(), 16.0);
}

TEST_F(Text, HorizontalAlignment) {
    useFont("Arial", 14);
    const CRect r{20, 10, 180, 40};
    // The width is measured before drawing, so the ink boxes below can be compared with it.
    const double width = ctx.getStringWidth("Hello");

    const probe::InkBox left = drawn("Hello", r, kLeftText);
    EXPECT_GE(left.left, 20);
    // Up to 2 pixels of side bearing may separate the rectangle edge from the first ink.
    EXPECT_LE(left.left, 22);

    const probe::InkBox right = drawn("Hello", r, kRightText);
    EXPECT_LE(right.right, 180);
    EXPECT_GE(right.right, 178);

    const probe::InkBox centre = drawn("Hello", r, kCenterText);
    // The rectangle spans 20..180, so centred ink should sit around x 100.
    EXPECT_NEAR((centre.left + centre.right) / 2.0, 100.0, 1.5);

    for (const probe::InkBox& box : {left, right, centre}) {
        EXPECT_NEAR(box.right - box.left, width, 2.0);
        EXPECT_EQ(box.top, left.top);  // alignment never moves text vertically
    }
}

TEST_F(Text, LineBoxEndsOnTheReferenceRow) {
    // y = bottom - (height / 2 - size / 2 + 1); the line box starts at
    // y + 1 - lineHeight, rounded, and the baseline is its ascent below.
    struct Case {
        const char* family;
        double size;
        double top, bottom;
        int lineTop;
        int baseline;
    };
    const Case cases[] = {
        {"Courier New", 11, 0, 20, 4, 13},    // y = 14.5, line box 4..16
        {"Courier New", 11, 10, 31, 14, 23},  // y = 25
        {"Arial", 14, 0, 30, 6, 19},          // y = 21
        {"Arial", 13, 25, 45, 27, 39},        // y = 40.5, box top 26.5 rounds to 27
    };
    // In the first case, the box top 14.5 + 1 - 12 = 3.5 rounds to 4, and an ascent of 9 puts the
    // baseline at 13.
    for (const Case& c : cases) {
        useFont(c.family, c.size);
        const CRect r{0, c.top, 200, c.bottom};
        const probe::InkBox caps = drawn("HEH", r, kLeftText);
        // Capitals have no descenders. Since the bottom is exclusive, their last ink row is
        // baseline - 1.
        EXPECT_EQ(caps.bottom, c.baseline) << c.family << " " << c.top;
        const probe::InkBox all = drawn("Hgjy|", r, kLeftText);
        EXPECT_GE(all.top, c.lineTop) << c.family << " " << c.top;
        // Descenders may reach at most one row past the end of the line box.
        EXPECT_LE(all.bottom, c.lineTop + int(ctx.getFontLineHeight()) + 1) << c.family << " " << c.top;
        EXPECT_GT(all.bottom, c.baseline);
    }
}

TEST_F(Text, ClippedToRectAndClipThenClipRestored) {
    useFont("Arial", 20);
    ctx.setClipRect({0, 0, 150, 60});
    ctx.drawString("A long piece of text", {40, 5, 90, 35}, kLeftText);
    probe::InkBox box = probe::inkBox(ctx);
    EXPECT_GE(box.left, 40);
    // The text is far wider than 50 pixels, so its ink stops exactly at the rectangle's right
    // edge.
    EXPECT_EQ(box.right, 90);  // cut by the rectangle mid-text
    EXPECT_GE(box.top, 5);
    EXPECT_LE(box.bottom, 35);

    ctx.fillAll(probe::kBlack);
    ctx.drawString("A long piece of text", {100, 5, 400, 35}, kLeftText);
    EXPECT_EQ(probe::inkBox(ctx).right, 150);  // cut by the clip

    // The clip after drawing is still the one set earlier, not narrowed to the text rectangle.
    const CRect clip = ctx.getClipRect();
    EXPECT_EQ(clip.right, 150);
    EXPECT_EQ(clip.bottom, 60);
}

TEST_F(Text, NothingToDraw) {
    // Nothing must be drawn with no font, a null string, an empty string, or a zero-width
    // rectangle.
    ctx.drawString("no font", {0, 0, 200, 60}, kLeftText);
    useFont("Arial", 12);
    ctx.drawString(nullptr, {0, 0, 200, 60}, kLeftText);
    ctx.drawString("", {0, 0, 200, 60}, kLeftText);
    ctx.drawString("empty rect", {50, 20, 50, 40}, kLeftText);
    EXPECT_TRUE(probe::inkBox(ctx).empty());
}

TEST_F(Text, TranslucentFontColourBlends) {
    useFont("Arial", 30);
    ctx.setFontColor(CColor{255, 255, 255, 128});
    ctx.drawString("I", {0, 0, 200, 60}, kCenterText);
    int brightest = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) brightest = std::max<int>(brightest, ctx.pixelAt(x, y).r);
    }
    EXPECT_EQ(brightest, 128);
}

TEST_F(Text, FontDescriptionIsCopied) {
    CFontDesc* font = new CFontDesc("Arial", 12);
    ctx.setFont(font);
    // The test drops its own reference right after setFont, yet the context can still measure
    // text.
    font->forget();
    EXPECT_GT(ctx.getStringWidth("still here"), 0.0);
}

TEST_F(Text, StylesChangeTheInk) {
    const CRect r{0, 0, 200, 40};
    auto render = [&](int style) {
        useFont("Arial", 16, style);
        ctx.fillAll(probe::kBlack);
        ctx.drawString("Hello there", r, kLeftText);
        // This captures the whole 200 x 60 RGBA buffer, so two styles can be compared byte for
        // byte.
        return std::vector<std::uint8_t>(ctx.pixels(), ctx.pixels() + 200 * 60 * 4);
    };
    const auto regular = render(kNormalFace);
    const double regularInk = probe::inkAmount(ctx);
    const probe::InkBox regularBox = probe::inkBox(ctx);

    const auto bold = render(kBoldFace);
    // Bold must add at least 15 percent more ink than regular.
    EXPECT_GT(probe::inkAmount(ctx), 1.15 * regularInk);

    const auto italic = render(kItalicFace);
    EXPECT_NE(italic, regular);
    EXPECT_NE(italic, bold);
    EXPECT_EQ(render(kBoldFace | kItalicFace), italic);  // one style: italic wins

    const auto underlined = render(kUnderlineFace);
    // Underline overrides bold and italic, so the glyphs stay regular and regularBox still bounds
    // them.
    EXPECT_EQ(render(kUnderlineFace | kBoldFace | kItalicFace), underlined);
    // The regular glyphs plus one solid run below the baseline.
    const double width = ctx.getStringWidth("Hello there");
    int underlineRows = 0;
    // Any fully white pixel below the regular glyphs must belong to the underline.
    for (int y = regularBox.bottom; y < 60; ++y) {
        int run = 0;
        for (int x = 0; x < 200; ++x) run += ctx.pixelAt(x, y).r == 255;
        if (run > 0) {
            EXPECT_NEAR(run, width, 1.0) << "row " << y;
            ++underlineRows;
        }
    }
    EXPECT_EQ(underlineRows, 1);
    // The underline adds one row of ink about as wide as the string.
    EXPECT_NEAR(probe::inkAmount(ctx), regularInk + width, 2.0);
}

TEST_F(Text, FamiliesMapToMonoOrSans) {
    auto render = [&](const char* family) {
        useFont(family, 13);
        ctx.fillAll(probe::kBlack);
        ctx.drawString("Spindrel 45", {0, 0, 200, 40}, kLeftText);
        return std::vector<std::uint8_t>(ctx.pixels(), ctx.pixels() + 200 * 60 * 4);
    };
    const auto mono = render("Liberation Mono");
    const auto sans = render("Arial");
    EXPECT_NE(mono, sans);
    // Matching ignores case, but a trailing space in the name is enough to fall back to sans.
    for (const char* family : {"Courier New", "COURIER", "monospace"}) EXPECT_EQ(render(family), mono) << family;
    for (const char* family : {"verdana", "Times", "", "Courier New "}) EXPECT_EQ(render(family), sans) << family;
}

TEST_F(Text, MalformedUtf8MeasuresAsReplacementCharacters) {
    useFont("Courier New", 11);
    // In a monospace font every character has the same advance, so widths count characters.
    const double one = ctx.getStringWidth("e");
    EXPECT_DOUBLE_EQ(ctx.getStringWidth("\xC3\xA9"), one);      // é is one character
    EXPECT_DOUBLE_EQ(ctx.getStringWidth("\xE2\x82\xAC"), one);  // so is €
    EXPECT_DOUBLE_EQ(ctx.getStringWidth("\xC3"), one);          // cut short
    EXPECT_DOUBLE_EQ(ctx.getStringWidth("a\xFF"
                                        "b"),
                     3 * one);                                  // stray byte
    EXPECT_DOUBLE_EQ(ctx.getStringWidth("\xE2\x82"), one);      // one bad run
    EXPECT_DOUBLE_EQ(ctx.getStringWidth("\xC0\xAF"), 2 * one);  // overlong
    // A lone invalid byte must measure the same as the three-byte sequence it is compared with.
    EXPECT_DOUBLE_EQ(ctx.getStringWidth("\xFF"), ctx.getStringWidth("\xEF\xBF\xBD"));

    useFont("Arial", 11);
    // The strings are drawn over each other without clearing. Only some ink is required, showing
    // that malformed input is still drawn.
    for (const char* text : {"\xFF\xFE\xFD", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80\x80", "ok\xE2"}) {
        ctx.drawString(text, {0, 0, 200, 60}, kCenterText);
    }
    EXPECT_FALSE(probe::inkBox(ctx).empty());
}

// The effect's built-in drawing operations, drawn into the software renderer
// and compared with what the wrapper's drawing functions draw directly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "gfx/VUvAZEditor.h"
#include "gui/CDrawContext.h"
#include "runtime/DrawingColor.h"
#include "runtime/DrawingFunctions.h"
#include "runtime/FontRules.h"
#include "shell/EditorFunctions.h"
#include "tests/gfx/EditorRig.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compares the two contexts' raw RGBA bytes, four per pixel, after checking their sizes, so a
// single pixel that differs by one channel fails the comparison.
bool SamePixels(const CDrawContext& a, const CDrawContext& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.pixels(), b.pixels(), std::size_t(a.width()) * std::size_t(a.height()) * 4) == 0;
}

// Effect operations draw into `context` through the wrapper's editor. `reference` stays blank
// unless DrawReference draws into it, so comparing against an untouched reference checks that
// nothing was drawn.
class DrawingOperations : public ::testing::Test {
protected:
    DrawingOperations() {
        // The context is attached before SetFont, so the fixture's font already enters the
        // wrapper's font cache; later tests count that one entry.
        EditorOf(effect.wrapper.get())->setDrawContext(&context);
        e().StringSlot(100) = "Courier New";
        // Defines font 0 from string slot 100 at size 13, with no style letters. By SizeFont, 13
        // becomes 11.05 pixels, which is why the reference draws at integer size 11.
        e().SetFont(0, 100, 13, 0);
        // Colour parts run from 0 to 1; by ColorByte, 1 converts to byte 255, so the operations
        // draw opaque white.
        e().colorR = e().colorG = e().colorB = e().colorA = 1;
    }
    // The editor is detached here because it would otherwise keep a pointer to `context`, a member
    // destroyed after this body runs.
    ~DrawingOperations() override { EditorOf(effect.wrapper.get())->setDrawContext(nullptr); }

    TMorvaEffect& e() { return *effect.effect; }

    // Runs `draw` with the wrapper drawing into the reference context instead.
    template <typename Draw>
    void DrawReference(Draw draw) {
        EditorOf(effect.wrapper.get())->setDrawContext(&reference);
        draw(effect.wrapper.get());
        // Restores the main context so effect operations after the reference drawing still land in
        // `context`.
        EditorOf(effect.wrapper.get())->setDrawContext(&context);
    }

    // Declared before the rig, so it is constructed first and destroyed last.
    TemporaryLibraryFolder library;
    EffectRig effect{44100};
    // Both contexts must be the same size, or SamePixels fails on the size check alone.
    CDrawContext context{200, 100};
    CDrawContext reference{200, 100};
};

}  // namespace

// The table shows the value scaled by 255 and truncated: 0.5 gives 127.5, then 127; 0.95 gives
// 242.25, then 242; 0.3 gives 76.5, then 76. Results clamp to 0..255, NaN gives 0 and +inf gives
// 255.
TEST(DrawingColor, ConvertsLikeTheScriptingEnvironment) {
    const struct {
        double value;
        int byte;
    } cases[] = {{0.5, 127}, {0.6, 153}, {0.95, 242}, {1, 255},    {1.5, 255}, {0, 0},
                 {-0.2, 0},  {-1, 0},    {kNaN, 0},   {kInf, 255}, {-kInf, 0}, {0.3, 76}};
    for (const auto& c : cases) EXPECT_EQ(ColorByte(c.value), c.byte) << c.value;
}

// A positive size is scaled by 0.85 (13 gives 11.05 pixels) and a negative one is taken as pixels
// (−13 gives 13). The height is the pixel size over 0.85 (13 / 0.85 = 15.29). Doubles are compared
// exactly, so the rounding of the scaling shows in the expected values.
TEST(FontRules, SizeGivesPixelsAndLineHeight) {
    const struct {
        double size;
        double pixels;
        int integer;
        double height;
    } cases[] = {
        {13, 11.049999999999999, 11, 12.999999999999998},
        {-13, 13, 13, 15.294117647058824},
        {0, 16, 16, 18.823529411764707},
        {kNaN, 16, 16, 18.823529411764707},
        {0.5, 1, 1, 0.5},  // never below one pixel
        {-0.5, 1, 1, 0.5 / 0.85},
        {-kInf, 1, 1, 0},
    };
    for (const auto& c : cases) {
        const FontSizing sizing = SizeFont(c.size);
        EXPECT_EQ(sizing.pixelSize, c.pixels) << c.size;
        EXPECT_EQ(sizing.integerSize, c.integer) << c.size;
        EXPECT_EQ(sizing.textHeight, c.height) << c.size;
    }
    // Unlike −inf, which gives one pixel, +inf gives a pixel size and an integer size of 0.
    const FontSizing infinite = SizeFont(kInf);
    EXPECT_EQ(infinite.pixelSize, 0);
    EXPECT_EQ(infinite.integerSize, 0);
    EXPECT_GT(SizeFont(1e300).integerSize, 1000000);  // huge, yet no overflow
}

// Style letters may sit in any byte of the value: 'b' adds 1, 'i' adds 2 and 'u' adds 4, so
// 'i'·256+'u' gives 6. Unknown letters, negatives and NaN give 0.
TEST(FontRules, StyleLettersInAnyByte) {
    const struct {
        double letters;
        int flags;
    } cases[] = {{'b', 1},
                 {'i' * 256 + 'u', 6},
                 {('b' << 16) + ('i' << 8) + 'u', 7},
                 {'u' * 16777216.0, 4},
                 {0, 0},
                 {'x', 0},
                 {-98, 0},
                 {kNaN, 0}};
    for (const auto& c : cases) EXPECT_EQ(StyleFlags(c.letters), c.flags) << c.letters;
}

TEST_F(DrawingOperations, SetFontFillsTheTableAndSelectsThePixelSize) {
    e().StringSlot(101) = "courier new";
    e().SetFont(3, 101, 13, 'i' * 256 + 'u');
    EXPECT_EQ(e().fontIndex, 3);
    EXPECT_EQ(e().textHeight, 12.999999999999998);
    // The entry keeps the family exactly as written in slot 101, stores the 11.05 pixel size and
    // stores flags 6 from 'i' and 'u'.
    const FontEntry& font = e().fonts.at(3);
    EXPECT_EQ(font.family, "courier new");
    EXPECT_EQ(font.size, 11.049999999999999);
    EXPECT_EQ(font.flags, 6);
    // One cache entry per family, whatever its case.
    EXPECT_EQ(effect.wrapper->fontCache.size(), 1u);

    // A width that matches the reference's Courier New at size 11 shows that the wrapper selected
    // the integer pixel size.
    CFontDesc* mono = new CFontDesc("Courier New", 0);
    reference.setFont(mono, 11, kUnderlineFace);
    EXPECT_EQ(VeSTStringWidth(effect.wrapper.get(), "Hello"), reference.getStringWidth("Hello"));
    // Releases the test's own reference to the font description created with new.
    mono->forget();

    // An infinite size gives a text height and a stored size of 0, matching SizeFont(kInf).
    e().SetFont(4, 101, kInf, 0);
    EXPECT_EQ(e().textHeight, 0);
    EXPECT_EQ(e().fonts.at(4).size, 0);
}

TEST_F(DrawingOperations, SetFontWithoutADrawContextStillDefinesTheFont) {
    EditorOf(effect.wrapper.get())->setDrawContext(nullptr);
    e().SetFont(2, 100, -13, 'b');
    // −13 is taken as 13 pixels, and 13 / 0.85 gives this height. The 'b' gives flags 1.
    EXPECT_EQ(e().textHeight, 15.294117647058824);
    EXPECT_EQ(e().fonts.at(2).flags, 1);
    EXPECT_EQ(effect.wrapper->fontCache.size(), 1u);  // from the fixture's own SetFont only
}

// DrawText splits at line feeds. Each line starts at the pen's starting x, one text height below
// the previous line; afterwards the pen sits at the end of the last line.
TEST_F(DrawingOperations, MultiLineTextStartsEachLineAtThePen) {
    e().StringSlot(200) = "ab\ncde";
    e().penX = 10;
    e().penY = 20;
    e().DrawText(200);

    VUvAZ* w = effect.wrapper.get();
    const double t = e().textHeight;
    const double ab = VeSTStringWidth(w, "ab");
    const double cde = VeSTStringWidth(w, "cde");
    ASSERT_GT(cde, ab);
    EXPECT_EQ(e().penX, 10 + cde);
    EXPECT_EQ(e().penY, 20 + t);

    DrawReference([&](VUvAZ* wrapper) {
        VeSTSelectFont(wrapper, "Courier New", 11, 0);
        VeSTSetFontColor(wrapper, 255, 255, 255, 255);
        // Each line is drawn in a box from its start to its width, t + 2 pixels tall.
        VeSTDrawString(wrapper, "ab", 10, 20, 10 + ab, 20 + t + 2, false, 0);
        VeSTDrawString(wrapper, "cde", 10, 20 + t, 10 + cde, 20 + t + t + 2, false, 0);
    });
    EXPECT_TRUE(SamePixels(context, reference));
}

// The last line after the feed is empty, so x returns to the start and only y advances.
TEST_F(DrawingOperations, TextEndingInALineFeedMovesDownOnly) {
    e().StringSlot(200) = "ab\n";
    e().penX = 10;
    e().penY = 20;
    e().DrawText(200);
    EXPECT_EQ(e().penX, 10);
    EXPECT_EQ(e().penY, 20 + e().textHeight);
}

TEST_F(DrawingOperations, AStringNeverAssignedDrawsNothing) {
    e().penX = 10;
    e().DrawText(4321);
    EXPECT_TRUE(SamePixels(context, reference));
    EXPECT_EQ(e().penX, 10);
    // Reading an unassigned slot creates it as an empty string.
    ASSERT_EQ(e().strings.count(4321), 1u);
    EXPECT_EQ(e().strings.at(4321), "");
}

// Decimals are truncated (1.99995 gives 2). A negative count falls back to six decimals, and NaN
// prints "nan". The pen advances by the width of the formatted text.
TEST_F(DrawingOperations, NumbersAreFormattedWithTheirDecimals) {
    VUvAZ* w = effect.wrapper.get();
    const struct {
        double value;
        double decimals;
        std::string shown;
    } cases[] = {{1, 1, "1.0"},         {0.64, 2, "0.64"},        {20241118, 0, "20241118"},
                 {2.5, -1, "2.500000"}, {144, 1.99995, "144.00"}, {kNaN, 1, "nan"}};
    for (const auto& c : cases) {
        e().penX = 0;
        e().DrawNumber(c.value, c.decimals);
        EXPECT_EQ(e().penX, VeSTStringWidth(w, c.shown.c_str())) << c.shown;
    }
    // Far longer than its 256 bytes: cut short at 255 characters.
    e().penX = 0;
    e().DrawNumber(1e300, 2e9);
    // The font is monospaced, so any 255 characters have this width, whatever digits the number
    // produces.
    EXPECT_EQ(e().penX, VeSTStringWidth(w, std::string(255, '0').c_str()));
}

// The corners (10.7, 5.2) and (30.7, 15.2) floor to 10, 5 and 30, 15. The far corner is exclusive,
// so columns 10–29 and rows 5–14 are filled, and the pen moves to the far corner.
TEST_F(DrawingOperations, FillRectFloorsItsCornersAndMovesThePen) {
    e().FillRect(10.7, 5.2, 20, 10);
    EXPECT_EQ(e().penX, 30.7);
    // 5.2 + 10 is not exact in binary, so the check allows for rounding.
    EXPECT_DOUBLE_EQ(e().penY, 15.2);
    const CColor white{255, 255, 255, 255};
    EXPECT_EQ(context.pixelAt(10, 5), white);
    EXPECT_EQ(context.pixelAt(29, 14), white);
    EXPECT_NE(context.pixelAt(30, 14), white);
    EXPECT_NE(context.pixelAt(29, 15), white);
    EXPECT_NE(context.pixelAt(9, 5), white);

    // A width of -1 from x = 11 still covers column 10.
    e().FillRect(11, 50, -1, 9);
    EXPECT_EQ(context.pixelAt(10, 50), white);
    EXPECT_NE(context.pixelAt(11, 50), white);

    // Non-finite corners leave the pen at 0 and draw nothing.
    e().FillRect(kNaN, 0, 5, 5);
    EXPECT_EQ(e().penX, 0);
}

// A last argument of 1 or NaN gives draw mode 3; only 0 gives mode 0. Green 0 makes the frame
// colour 255, 0, 255. The pen keeps the unrounded end x of 10.9, while the reference line ends at
// 10.
TEST_F(DrawingOperations, LinesAreSmoothUnlessAskedNotTo) {
    e().colorG = 0;
    e().Line(0, 0, 10.9, 5, 1);
    EXPECT_EQ(e().penX, 10.9);
    EXPECT_EQ(e().penY, 5);
    e().Line(0, 40, 30, 60, 0);
    e().Line(0, 70, 30, 90, kNaN);
    DrawReference([&](VUvAZ* wrapper) {
        VeSTSetFrameColor(wrapper, 255, 0, 255, 255);
        VeSTSetDrawMode(wrapper, 3);
        VeSTMoveTo(wrapper, 0, 0);
        VeSTLineTo(wrapper, 10, 5);
        VeSTSetDrawMode(wrapper, 0);
        VeSTMoveTo(wrapper, 0, 40);
        VeSTLineTo(wrapper, 30, 60);
        VeSTSetDrawMode(wrapper, 3);
        VeSTMoveTo(wrapper, 0, 70);
        VeSTLineTo(wrapper, 30, 90);
    });
    EXPECT_TRUE(SamePixels(context, reference));
}

TEST_F(DrawingOperations, BlitDrawsAnImageAtThePenUnscaled) {
    e().penX = 30;
    e().penY = 10;
    // Image 2 is drawn at the pen at its own 99-pixel size, and the pen does not move.
    e().Blit(2, 5, 1, 0, 0);  // scale and rotation change nothing
    EXPECT_EQ(e().penX, 30);
    const ImageEntry& vinyl = e().images.at(2);
    ASSERT_EQ(vinyl.width, 99);
    DrawReference([&](VUvAZ* wrapper) { VeSTBitmapDraw(vinyl.holder.get(), wrapper, 30, 10, 129, 109, 0, 0); });
    EXPECT_TRUE(SamePixels(context, reference));
}

TEST_F(DrawingOperations, ImagesThatCantBeDrawnShowNothingOrAnErrorBox) {
    e().penX = 20;
    e().penY = 20;
    e().Blit(9, 1, 0, 0, 0);  // no file name declared
    e().fileNames[7] = "missing.png";
    e().Blit(7, 1, 0, 0, 0);  // declared, but nowhere to be found
    EXPECT_TRUE(SamePixels(context, reference));

    // An entry with a size but no bitmap: a red box with "ERROR" centred.
    ImageEntry& broken = e().images[8];
    broken.holder.reset(VeSTBitmapNew());
    broken.width = 60;
    broken.height = 20;
    e().Blit(8, 1, 0, 0, 0);
    EXPECT_EQ(context.pixelAt(21, 21), (CColor{255, 0, 0, 255}));
    // Counts the bright-green pixels of the text inside the 60 × 20 box.
    int yellow = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 80; ++x) yellow += context.pixelAt(x, y).g > 128;
    EXPECT_GT(yellow, 10);
    // The pixel just right of the box keeps the context's black.
    EXPECT_EQ(context.pixelAt(80, 30), (CColor{0, 0, 0, 255}));
}

// Without a context, every width is 0 and the drawing functions return false, yet the pen moves
// and images still load.
TEST_F(DrawingOperations, WithoutAContextOnlyTheStateChanges) {
    EditorOf(effect.wrapper.get())->setDrawContext(nullptr);
    VUvAZ* w = effect.wrapper.get();
    e().StringSlot(200) = "abc";
    e().penX = 5;
    e().DrawText(200);
    EXPECT_EQ(e().penX, 5);  // every width is 0 without a context
    e().FillRect(1, 2, 3, 4);
    // FillRect still moves the pen to 1 + 3.
    EXPECT_EQ(e().penX, 4);
    e().Blit(0, 1, 0, 0, 0);
    EXPECT_EQ(e().images.at(0).width, 99);  // loaded all the same
    EXPECT_FALSE(VeSTDrawRect(w, 0, 0, 5, 5, 1));
    EXPECT_EQ(VeSTStringWidth(w, "abc"), 0);
    EXPECT_FALSE(VeSTSelectFont(w, "Courier New", 11, 0));
    EXPECT_TRUE(SamePixels(context, reference));
}

// With a null wrapper, each drawing function returns false or 0.
TEST(DrawingInterface, NullWrapperAndTextAreRefused) {
    EXPECT_FALSE(VeSTSetDrawMode(nullptr, 3));
    EXPECT_FALSE(VeSTSetFontColor(nullptr, 1, 2, 3, 4));
    EXPECT_FALSE(VeSTSetFillColor(nullptr, 1, 2, 3, 4));
    EXPECT_FALSE(VeSTSetFrameColor(nullptr, 1, 2, 3, 4));
    EXPECT_EQ(VeSTStringWidth(nullptr, "a"), 0);
    EXPECT_FALSE(VeSTMoveTo(nullptr, 0, 0));
    EXPECT_FALSE(VeSTLineTo(nullptr, 1, 1));
    EXPECT_FALSE(VeSTDrawRect(nullptr, 0, 0, 1, 1, 1));
    EXPECT_FALSE(VeSTDrawString(nullptr, "a", 0, 0, 1, 1, false, 0));
    EXPECT_FALSE(VeSTSelectFont(nullptr, "Courier New", 11, 0));

    EffectRig rig(44100);
    CDrawContext context(10, 10);
    EditorOf(rig.wrapper.get())->setDrawContext(&context);
    EXPECT_EQ(VeSTStringWidth(rig.wrapper.get(), nullptr), 0);
    EXPECT_EQ(VeSTStringWidth(rig.wrapper.get(), "a"), -1);  // no font selected yet
    EXPECT_FALSE(VeSTDrawString(rig.wrapper.get(), nullptr, 0, 0, 1, 1, false, 0));
    EXPECT_FALSE(VeSTSelectFont(rig.wrapper.get(), nullptr, 11, 0));
    // Colour parts are taken modulo 256.
    VeSTSetFillColor(rig.wrapper.get(), 256 + 10, -1, 511, 255);
    VeSTDrawRect(rig.wrapper.get(), 0, 0, 10, 10, 1);
    // 266 becomes 10, −1 becomes 255 and 511 becomes 255.
    EXPECT_EQ(context.pixelAt(5, 5), (CColor{10, 255, 255, 255}));
    // The local context is destroyed before the rig, so it must be detached first.
    EditorOf(rig.wrapper.get())->setDrawContext(nullptr);
}

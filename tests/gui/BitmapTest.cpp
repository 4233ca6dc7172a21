/*
 * Tests PNG encoding and decoding, building bitmaps from raw RGBA, and drawing bitmaps into a draw
 * context. A 4 x 3 sample image from samplePixels is encoded with encodePNG or writePNG, then
 * decoded with CBitmap::decodePNG or loadPNGFile, and the bytes are compared exactly. Bad input is
 * made by cutting the encoded bytes short or by rewriting the width and height fields of the
 * header. The DrawBitmap fixture draws onto a black 20 x 20 context. It checks every pixel against
 * the sample blended over black, so both stray and missing pixels fail.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PixelProbe.h"
#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"
#include "gui/PngWriter.h"

namespace {

// 4 x 3, every pixel different; (3, 0) is half transparent, (3, 1) fully.
std::vector<std::uint8_t> samplePixels() {
    // Rows go top to bottom with four bytes per pixel in R, G, B, A order. Red depends on x and
    // green on y, so pixel (2, 1) is {100, 80, 200, 255}.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t a = (x == 3 && y == 0) ? 128 : (x == 3 && y == 1) ? 0 : 255;
            rgba.insert(rgba.end(), {std::uint8_t(40 * x + 20), std::uint8_t(70 * y + 10), 200, a});
        }
    }
    return rgba;
}

std::vector<std::uint8_t> samplePng() { return encodePNG(4, 3, samplePixels().data()); }

// Sets a big-endian 32-bit field of the PNG header (width at 16, height at 20).
std::vector<std::uint8_t> withHeaderField(std::vector<std::uint8_t> png, std::size_t at, std::uint32_t v) {
    // The most significant byte goes first, so 16384 is written as 00 00 40 00.
    png[at] = std::uint8_t(v >> 24);
    png[at + 1] = std::uint8_t(v >> 16);
    png[at + 2] = std::uint8_t(v >> 8);
    png[at + 3] = std::uint8_t(v);
    return png;
}

// Rebuilds the whole sample and indexes it at (y * 4 + x) * 4, so x must lie in 0..3 and y in
// 0..2.
CColor sample(int x, int y) {
    const auto rgba = samplePixels();
    const std::uint8_t* p = &rgba[(y * 4 + x) * 4];
    return CColor{p[0], p[1], p[2], p[3]};
}

std::string tempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

}  // namespace

TEST(Png, EncodedImageDecodesToTheSamePixels) {
    const std::vector<std::uint8_t> png = samplePng();
    ASSERT_FALSE(png.empty());
    // The exact byte comparison below also shows that alpha comes back unchanged and that colour
    // channels are not premultiplied.
    const auto bitmap = CBitmap::decodePNG(png.data(), png.size());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->getWidth(), 4);
    EXPECT_EQ(bitmap->getHeight(), 3);
    EXPECT_EQ(std::vector<std::uint8_t>(bitmap->pixels(), bitmap->pixels() + 4 * 3 * 4), samplePixels());
}

TEST(Png, BadDataGivesNull) {
    const std::vector<std::uint8_t> png = samplePng();
    const std::vector<std::uint8_t> garbage(200, 0xA5);
    const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    // 33 bytes are the 8-byte PNG signature plus the complete header chunk (length, type, 13 data
    // bytes and CRC), with no image data after it.
    const std::vector<std::uint8_t> headerOnly(png.begin(), png.begin() + 33);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"garbage", garbage},
        {"truncated", truncated},
        {"header only", headerOnly},
        {"zero width", withHeaderField(png, 16, 0)},
        {"zero height", withHeaderField(png, 20, 0)},
        {"too wide", withHeaderField(png, 16, CBitmap::kMaxSide + 1)},
        {"absurdly tall", withHeaderField(png, 20, 0x7FFFFFFF)},
        {"too many pixels", withHeaderField(withHeaderField(png, 16, 16384), 20, 16384)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(CBitmap::decodePNG(c.bytes.data(), c.bytes.size())) << c.name;
    }
    // A null pointer with a nonzero size must also give null.
    EXPECT_FALSE(CBitmap::decodePNG(nullptr, 100));
}

TEST(Png, FilesRoundTrip) {
    const std::string path = tempPath("spindrel_gui_test.png");
    ASSERT_TRUE(writePNG(path, 4, 3, samplePixels().data()));
    const auto bitmap = CBitmap::loadPNGFile(path);
    // The file is removed before the ASSERT so that it is deleted even when loading fails and the
    // test returns early.
    std::remove(path.c_str());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(std::vector<std::uint8_t>(bitmap->pixels(), bitmap->pixels() + 4 * 3 * 4), samplePixels());

    EXPECT_FALSE(CBitmap::loadPNGFile(tempPath("spindrel_gui_no_such_file.png")));
    // Writing fails when the directory does not exist. The next line reuses the path that was just
    // removed.
    EXPECT_FALSE(writePNG(tempPath("no_such_dir_spindrel/x.png"), 4, 3, samplePixels().data()));
    EXPECT_FALSE(writePNG(path, 0, 3, samplePixels().data()));
}

TEST(Bitmap, FromPixelsRejectsBadSizes) {
    const auto rgba = samplePixels();
    EXPECT_TRUE(CBitmap::fromPixels(4, 3, rgba.data()));
    EXPECT_FALSE(CBitmap::fromPixels(0, 3, rgba.data()));
    EXPECT_FALSE(CBitmap::fromPixels(4, -1, rgba.data()));
    EXPECT_FALSE(CBitmap::fromPixels(4, 3, nullptr));
}

class DrawBitmap : public ::testing::Test {
protected:
    CDrawContext ctx{20, 20};
    SharedPointer<CBitmap> bitmap = CBitmap::fromPixels(4, 3, samplePixels().data());

    // Destination pixel (x, y) shows bitmap pixel (x - dx, y - dy) where
    // covered, blended over black; black elsewhere.
    void expectCopied(const std::vector<std::pair<int, int>>& covered, int dx, int dy) {
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                CColor expected = probe::kBlack;
                // Covered pixels are found by a linear search. A pixel that is not listed stays
                // expected black.
                for (const auto& [cx, cy] : covered) {
                    if (cx != x || cy != y) continue;
                    const CColor s = sample(x - dx, y - dy);
                    // Over black, each channel becomes v * a / 255 rounded to nearest. For (3, 0),
                    // red 140 at alpha 128 gives (140 * 128 + 127) / 255 = 70.
                    auto over = [&](std::uint8_t v) { return std::uint8_t((v * s.a + 127) / 255); };
                    expected = CColor{over(s.r), over(s.g), over(s.b), 255};
                }
                EXPECT_EQ(ctx.pixelAt(x, y), expected) << x << "," << y;
            }
        }
    }
};

TEST_F(DrawBitmap, CopiesOneToOneWithItsOwnOpacity) {
    ctx.drawBitmap(bitmap.get(), {10, 10, 14, 13});
    std::vector<std::pair<int, int>> covered;
    for (int y = 10; y < 13; ++y) {
        for (int x = 10; x < 14; ++x) covered.push_back({x, y});
    }
    expectCopied(covered, 10, 10);
    // The half-transparent pixel is checked on its own, so an error in alpha handling shows up
    // clearly.
    EXPECT_EQ(ctx.pixelAt(13, 10).r, (sample(3, 0).r * 128 + 127) / 255);
    EXPECT_EQ(ctx.pixelAt(13, 11), probe::kBlack);  // fully transparent pixel
}

TEST_F(DrawBitmap, SourceOffsetAndDestinationSize) {
    // Truncated: destination (10, 10), size 2 x 1, source (1, 1).
    ctx.drawBitmap(bitmap.get(), {10.7, 10.2, 12.9, 12.1}, {1.9, 1.5});
    // The offset 9 is destination 10 minus source 1, so (10, 10) shows bitmap pixel (1, 1) and
    // (11, 10) shows (2, 1).
    expectCopied({{10, 10}, {11, 10}}, 9, 9);
}

TEST_F(DrawBitmap, PartsOutsideTheBitmapAreSkipped) {
    // Source (-1, -1) puts row and column -1 under destination 10. Only destination 11..12 maps to
    // real pixels, with (11, 11) showing (0, 0).
    ctx.drawBitmap(bitmap.get(), {10, 10, 13, 13}, {-1, -1});
    expectCopied({{11, 11}, {12, 11}, {11, 12}, {12, 12}}, 11, 11);

    ctx.fillAll(probe::kBlack);
    // Source (2, 1) leaves only columns 2..3 and rows 1..2, so a 2 x 2 patch appears at (10, 10)
    // even though the destination is 5 x 5.
    ctx.drawBitmap(bitmap.get(), {10, 10, 15, 15}, {2, 1});
    expectCopied({{10, 10}, {11, 10}, {10, 11}, {11, 11}}, 8, 9);

    ctx.fillAll(probe::kBlack);
    // Source x 4 is already past the right edge. Together with the negative width and the null
    // bitmap, none of these three draws must paint anything.
    ctx.drawBitmap(bitmap.get(), {10, 10, 14, 13}, {4, 0});
    ctx.drawBitmap(bitmap.get(), {10, 10, 8, 13});  // negative width
    ctx.drawBitmap(nullptr, {0, 0, 20, 20});
    expectCopied({}, 0, 0);
}

TEST_F(DrawBitmap, ClippedByTheClipAndTheBuffer) {
    // The clip covers x 11..19 and y 0..10, so only row 10 at columns 11..13 survives.
    ctx.setClipRect({11, 0, 20, 11});
    ctx.drawBitmap(bitmap.get(), {10, 10, 14, 13});
    expectCopied({{11, 10}, {12, 10}, {13, 10}}, 10, 10);

    ctx.setClipRect({0, 0, 20, 20});
    ctx.fillAll(probe::kBlack);
    // The buffer cuts this draw to x 18..19 and y 0..1. The offset (18, -1) means (18, 0) shows
    // bitmap pixel (0, 1).
    ctx.drawBitmap(bitmap.get(), {18, -1, 22, 2});
    expectCopied({{18, 0}, {19, 0}, {18, 1}, {19, 1}}, 18, -1);

    ctx.fillAll(probe::kBlack);
    // Huge coordinates, with reversed or far-off sources, must be handled without wrapping around
    // into visible pixels. Both draws leave the context black.
    ctx.drawBitmap(bitmap.get(), {1e300, -1e300, -1e300, 1e300}, {-1e300, 1e300});
    ctx.drawBitmap(bitmap.get(), {-1e30, -1e30, 1e30, 1e30}, {-1e30, -1e30});
    expectCopied({}, 0, 0);
}

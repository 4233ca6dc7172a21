// RGBA to the pixel layouts of the visuals X servers offer.
// GoogleTest before Xlib, whose None and Bool macros it can't take.
#include <gtest/gtest.h>

#include "gui/x11/PixelPacker.h"

#include <cstdint>
#include <vector>

namespace {

// One visual's pixel format, as an XImage carries it.
struct Layout {
    const char* name;
    int bitsPerPixel;
    int depth;
    // LSBFirst or MSBFirst picks which byte of a multi-byte pixel comes first in memory. RGB565
    // 0x8204 is stored as 04 82 or as 82 04.
    int byteOrder;
    unsigned long red, green, blue;
    std::vector<std::uint8_t> expected;  // bytes of one pixel of (0x80, 0x40, 0x20)
};

// The XImage points into `storage`, which must outlive it. Every row gets `padding` extra bytes,
// and the whole buffer starts as 0xEE, so any write past a row's pixels shows. One 32-bit pixel
// with padding 3 gives bytes_per_line 4 + 3 = 7.
XImage ImageOf(const Layout& layout, std::vector<std::uint8_t>& storage, int width, int height, int padding) {
    XImage image{};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.bits_per_pixel = layout.bitsPerPixel;
    image.depth = layout.depth;
    image.byte_order = layout.byteOrder;
    image.red_mask = layout.red;
    image.green_mask = layout.green;
    image.blue_mask = layout.blue;
    image.bytes_per_line = width * layout.bitsPerPixel / 8 + padding;
    storage.assign(static_cast<std::size_t>(image.bytes_per_line) * height, 0xEE);
    image.data = reinterpret_cast<char*>(storage.data());
    return image;
}

// Each layout packs a 1×2 image with 3 bytes of padding per row, and both rows are checked against
// the same expected bytes.
TEST(PixelPackerTest, FillsEveryTrueColorLayout) {
    const Layout layouts[] = {
        {"BGRX, the usual 24-bit visual", 32, 24, LSBFirst, 0xFF0000, 0xFF00, 0xFF, {0x20, 0x40, 0x80, 0x00}},
        {"XRGB on a big-endian server", 32, 24, MSBFirst, 0xFF0000, 0xFF00, 0xFF, {0x00, 0x80, 0x40, 0x20}},
        {"ARGB visual: alpha set", 32, 32, LSBFirst, 0xFF0000, 0xFF00, 0xFF, {0x20, 0x40, 0x80, 0xFF}},
        {"RGBX order", 32, 24, LSBFirst, 0xFF, 0xFF00, 0xFF0000, {0x80, 0x40, 0x20, 0x00}},
        {"packed 24 bits", 24, 24, LSBFirst, 0xFF0000, 0xFF00, 0xFF, {0x20, 0x40, 0x80}},
        // 0x80 -> 16 of 31, 0x40 -> 16 of 63, 0x20 -> 4 of 31: 0x8204
        {"RGB565", 16, 16, LSBFirst, 0xF800, 0x07E0, 0x001F, {0x04, 0x82}},
        {"RGB565 big-endian", 16, 16, MSBFirst, 0xF800, 0x07E0, 0x001F, {0x82, 0x04}},
        // 10 bits: 0x80 -> 514, 0x40 -> 257, 0x20 -> 128: 0x20240480
        {"30-bit deep colour", 32, 30, LSBFirst, 0x3FF00000, 0xFFC00, 0x3FF, {0x80, 0x04, 0x24, 0x20}},
    };
    // The two source pixels differ only in alpha, yet both rows must match one expected pixel. So
    // source alpha never reaches the output, and the ARGB layout gets 0xFF in its top byte for the
    // transparent pixel too.
    const std::uint8_t rgba[] = {0x80, 0x40, 0x20, 0xFF, 0x80, 0x40, 0x20, 0x00};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::vector<std::uint8_t> storage;
        XImage image = ImageOf(layout, storage, 1, 2, 3);
        const auto packer = PixelPacker::For(image);
        ASSERT_TRUE(packer);
        packer->pack(rgba, image);
        const std::size_t size = layout.expected.size();
        for (int row = 0; row < 2; ++row) {
            // Rows start bytes_per_line apart, so the second row is read at offset 7 for a 32-bit
            // layout, past the first row's padding.
            const auto* begin = storage.data() + row * image.bytes_per_line;
            EXPECT_EQ(std::vector<std::uint8_t>(begin, begin + size), layout.expected) << "row " << row;
            // The row's padding is not the image's to write.
            EXPECT_EQ(std::vector<std::uint8_t>(begin + size, begin + size + 3), std::vector<std::uint8_t>(3, 0xEE));
        }
    }
}

// For returns nothing for an 8-bit visual without colour masks, a zero green mask, a red mask 24
// bits wide, and a 1-bit image.
TEST(PixelPackerTest, RefusesLayoutsItCannotFill) {
    const Layout layouts[] = {
        {"8-bit pseudo colour", 8, 8, LSBFirst, 0, 0, 0, {}},
        {"a channel without bits", 32, 24, LSBFirst, 0xFF0000, 0, 0xFF, {}},
        {"a channel over 16 bits", 32, 24, LSBFirst, 0xFFFFFF, 0xFF, 0xFF00, {}},
        {"1-bit", 1, 1, LSBFirst, 1, 1, 1, {}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::vector<std::uint8_t> storage;
        EXPECT_FALSE(PixelPacker::For(ImageOf(layout, storage, 1, 1, 0)));
    }
}

}  // namespace

/*
 * Checks the table of embedded PNG images. It tests names and order against kExpected, lookup by
 * number, each header's colour type and decoded size. For two overlay images it also checks that
 * pixels are transparent except for lettering of one colour within a band of rows. Decode always
 * asks stb_image for four channels, so every image is indexed the same way whatever its stored
 * colour type. The parameterised suites run one case for each number from 0 to 5 and one case for
 * each overlay.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "resources/EmbeddedImages.h"

namespace {

// These are PNG header colour types: 2 is truecolour without alpha and 6 is truecolour with alpha.
constexpr int kPngRgb = 2;
constexpr int kPngRgba = 6;

struct ExpectedImage {
    const char* name;
    int width;
    int height;
    int colourType;
};

// Rows are in table order, so row i must match both kEmbeddedImages[i] and image number i.
const ExpectedImage kExpected[] = {
    {"QOVANTRIX_LogoTealGlow.PNG", 99, 99, kPngRgb},
    {"QOVANTRIX_WebLinkText.png", 99, 99, kPngRgba},
    {"QOVANTRIX_LogoTealGlow_Vinyl.png", 99, 99, kPngRgba},
    {"50x50square_top_ON.png", 50, 50, kPngRgba},
    {"QOVANTRIX_trevalso_brelvanitros.png", 133, 100, kPngRgb},
    {"QOVANTRIX_trevalso_calmora.png", 102, 100, kPngRgb},
};
// This equals the row count of kExpected, and the table must hold its null-named end entry at this
// index.
constexpr int kImageCount = 6;

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // four bytes per pixel

    // Pixels are stored row-major at four bytes each. Pixel (2, 1) of a 99-wide image starts at
    // byte (1 * 99 + 2) * 4 = 404.
    const unsigned char* At(int x, int y) const { return &rgba[(y * width + x) * 4]; }
};

Decoded Decode(const EmbeddedFile& file) {
    Decoded image;
    int channels = 0;
    // Asking for 4 channels makes stb expand RGB data to RGBA, while channels still receives the
    // stored count.
    unsigned char* pixels =
        stbi_load_from_memory(file.data, static_cast<int>(file.size), &image.width, &image.height, &channels, 4);
    // If decoding fails, rgba stays empty. Callers treat that as failure and report
    // stbi_failure_reason.
    if (pixels) {
        image.rgba.assign(pixels, pixels + image.width * image.height * 4);
        stbi_image_free(pixels);
    }
    return image;
}

// The colour type byte of the PNG header chunk, which leads every PNG file.
int ColourType(const EmbeddedFile& file) {
    constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 26 bytes reach the colour-type byte. The layout is 8 signature bytes, a 4-byte length, the
    // 4-byte type IHDR, 4 bytes of width, 4 of height and the bit depth at offset 24, which puts
    // the colour type at offset 25.
    if (file.size < 26 || std::memcmp(file.data, kSignature, 8) != 0 || std::memcmp(file.data + 12, "IHDR", 4) != 0)
        return -1;
    return file.data[25];
}

TEST(EmbeddedImages, TableListsTheSixImagesInNumberOrder) {
    for (int i = 0; i < kImageCount; ++i) {
        ASSERT_NE(kEmbeddedImages[i].name, nullptr) << "entry " << i;
        EXPECT_STREQ(kEmbeddedImages[i].name, kExpected[i].name);
        EXPECT_GT(kEmbeddedImages[i].size, 0u);
    }
    // The table ends with a null-named entry right after the sixth image.
    EXPECT_EQ(kEmbeddedImages[kImageCount].name, nullptr);
}

class EmbeddedImage : public ::testing::TestWithParam<int> {};

TEST_P(EmbeddedImage, DecodesToItsSizeAndColourType) {
    const ExpectedImage& expected = kExpected[GetParam()];
    const EmbeddedFile* file = FindEmbeddedImage(GetParam());
    // Lookup must return a pointer into the table itself, so the pointers compare equal.
    ASSERT_EQ(file, &kEmbeddedImages[GetParam()]);

    EXPECT_EQ(ColourType(*file), expected.colourType);
    const Decoded image = Decode(*file);
    ASSERT_FALSE(image.rgba.empty()) << stbi_failure_reason();
    EXPECT_EQ(image.width, expected.width);
    EXPECT_EQ(image.height, expected.height);
}

// "number3_50x50square_top_ON": the number, then the file name without its
// extension.
std::string ImageCaseName(const ::testing::TestParamInfo<int>& info) {
    std::string stem = kExpected[info.param].name;
    // This drops everything from the last dot, then turns every non-alphanumeric character into an
    // underscore, since gtest case names allow only letters, digits and underscores.
    stem.erase(stem.rfind('.'));
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return "number" + std::to_string(info.param) + "_" + stem;
}

INSTANTIATE_TEST_SUITE_P(AllNumbers, EmbeddedImage, ::testing::Range(0, kImageCount), ImageCaseName);

TEST(EmbeddedImages, NumbersOutsideZeroToFiveFindNothing) {
    // These numbers cover both ends of int and the first numbers past the table.
    for (int number : {-1, 6, 7, 100, INT_MIN, INT_MAX}) EXPECT_EQ(FindEmbeddedImage(number), nullptr) << number;
}

// An overlay is clear except for its lettering, which is opaque where solid,
// of one dominant colour, and lies within a band of rows.
struct Overlay {
    const char* label;
    int number;
    int dominantChannel;  // 0 red, 2 blue
    int firstRow;
    int lastRow;
};

// gtest calls PrintTo to show a parameter in failure messages, and the label is enough to identify
// it.
void PrintTo(const Overlay& overlay, std::ostream* os) { *os << overlay.label; }

class OverlayImage : public ::testing::TestWithParam<Overlay> {};

TEST_P(OverlayImage, IsClearExceptForLetteringOfItsColour) {
    const Overlay overlay = GetParam();
    const Decoded image = Decode(*FindEmbeddedImage(overlay.number));
    ASSERT_FALSE(image.rgba.empty());

    const int c = overlay.dominantChannel;
    int clear = 0;
    int solid = 0;
    int outsideBand = 0;
    int offColour = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = image.At(x, y);
            // Fully transparent pixels count as clear and skip the band and colour checks.
            if (p[3] == 0) {
                ++clear;
                continue;
            }
            // Any visible pixel, even a partly transparent one, must lie within the band of rows.
            if (y < overlay.firstRow || y > overlay.lastRow) ++outsideBand;
            // Partly transparent pixels are not checked for colour.
            if (p[3] < 255) continue;
            ++solid;
            // The dominant channel must be strictly greater than both others, which (c + 1) % 3
            // and (c + 2) % 3 pick out. For example, c = 2 compares blue with red (0) and green
            // (1).
            if (p[c] <= p[(c + 1) % 3] || p[c] <= p[(c + 2) % 3]) ++offColour;
        }
    }
    // More than nine tenths of the image must be clear: a 99 by 99 image needs over 8820 of its
    // 9801 pixels.
    EXPECT_GT(clear, image.width * image.height * 9 / 10);
    EXPECT_GT(solid, 50);
    EXPECT_EQ(outsideBand, 0);
    EXPECT_EQ(offColour, 0);
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayImage,
                         ::testing::Values(Overlay{"WebAddress", 1, 2, 66, 98},  // blue, bottom
                                           Overlay{"Vinyl", 2, 0, 0, 32}),       // red, top
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

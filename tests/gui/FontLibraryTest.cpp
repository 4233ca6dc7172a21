/*
 * Tests how font family names map to the two embedded families, how style bits reduce to one face
 * style plus an underline flag, and that all embedded faces exist. Name matching ignores letter
 * case. Names not listed as Mono, including the empty name and Courier New with extra words, map
 * to Sans.
 */
#include <gtest/gtest.h>

#include "gui/CFontDesc.h"
#include "gui/text/FontLibrary.h"

using gui::FaceStyle;
using gui::FontFamily;

TEST(FontLibrary, CourierLikeFamiliesAreMonoTheRestSans) {
    const struct {
        const char* name;
        FontFamily family;
    } cases[] = {
        {"Courier New", FontFamily::Mono},
        {"courier new", FontFamily::Mono},
        {"COURIER", FontFamily::Mono},
        {"Liberation Mono", FontFamily::Mono},
        {"MonoSpace", FontFamily::Mono},
        {"Courier New Bold", FontFamily::Sans},
        {"verdana", FontFamily::Sans},
        {"Arial", FontFamily::Sans},
        {"", FontFamily::Sans},
        {"Cour\xC3\xAE"
         "er",
         FontFamily::Sans},
    };
    for (const auto& c : cases) EXPECT_EQ(gui::familyForName(c.name), c.family) << c.name;
}

// Underline forces Regular whatever else is set. Without underline, italic beats bold.
TEST(FontLibrary, OneStyleWithUnderlineThenItalicThenBold) {
    const struct {
        int bits;
        FaceStyle face;
        bool underlined;
    } cases[] = {
        {kNormalFace, FaceStyle::Regular, false},
        {kBoldFace, FaceStyle::Bold, false},
        {kItalicFace, FaceStyle::Italic, false},
        {kBoldFace | kItalicFace, FaceStyle::Italic, false},
        {kUnderlineFace, FaceStyle::Regular, true},
        {kUnderlineFace | kBoldFace, FaceStyle::Regular, true},
        {kUnderlineFace | kItalicFace | kBoldFace, FaceStyle::Regular, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gui::faceStyleFor(c.bits), c.face) << c.bits;
        EXPECT_EQ(gui::isUnderlined(c.bits), c.underlined) << c.bits;
    }
}

TEST(FontLibrary, EveryFaceIsEmbeddedAndDistinct) {
    // Two families times three styles gives six faces, which is the size of this array.
    const gui::FontFace* seen[6] = {};
    int n = 0;
    for (FontFamily family : {FontFamily::Mono, FontFamily::Sans}) {
        for (FaceStyle style : {FaceStyle::Regular, FaceStyle::Bold, FaceStyle::Italic}) {
            const gui::FontFace* face = gui::embeddedFace(family, style);
            ASSERT_NE(face, nullptr);
            EXPECT_TRUE(face->valid());
            EXPECT_NE(face->glyphIndex('A'), 0);
            // Pointers are compared with every face seen so far, so two families or styles sharing
            // one face would fail.
            for (int i = 0; i < n; ++i) EXPECT_NE(seen[i], face);
            seen[n++] = face;
        }
    }
}

// Whole editor frames compared with stored pictures (tests/gfx/golden/). A
// deliberate change of the look is recorded by running the tests once with
// SPINDREL_UPDATE_GOLDEN=1, which rewrites the pictures instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/CBitmap.h"
#include "gui/PngWriter.h"
#include "tests/gfx/EditorRig.h"

namespace {

// Room for libm and compiler differences in the audio path and the glow,
// none for a moved or missing control.
constexpr int kChannelTolerance = 12;
constexpr double kMostDifferingShare = 0.002;

std::string GoldenPath(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path() / "golden" / name).string();
}

void ExpectMatchesGolden(const CDrawContext& picture, const std::string& name) {
    const std::string path = GoldenPath(name);
    if (const char* update = std::getenv("SPINDREL_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(writePNG(path, picture.width(), picture.height(), picture.pixels())) << path;
        GTEST_SKIP() << "rewrote " << path;
    }
    const SharedPointer<CBitmap> golden = CBitmap::loadPNGFile(path);
    ASSERT_TRUE(golden) << path << " is missing; run with SPINDREL_UPDATE_GOLDEN=1 to make it";
    ASSERT_EQ(golden->getWidth(), picture.width());
    ASSERT_EQ(golden->getHeight(), picture.height());
    long differing = 0;
    int worst = 0;
    const std::size_t bytes = std::size_t(picture.width()) * std::size_t(picture.height()) * 4;
    for (std::size_t i = 0; i < bytes; i += 4) {
        int pixelWorst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            pixelWorst = std::max(pixelWorst, std::abs(int(golden->pixels()[i + c]) - int(picture.pixels()[i + c])));
        worst = std::max(worst, pixelWorst);
        differing += pixelWorst > kChannelTolerance;
    }
    EXPECT_LE(double(differing), kMostDifferingShare * double(bytes / 4))
        << name << ": " << differing << " pixels differ, by up to " << worst;
}

}  // namespace

TEST(GoldenFrames, TheFirstTwoFramesAfterInit) {
    EditorRig editor;
    ExpectMatchesGolden(editor.Paint(), "first-frame.png");
    ExpectMatchesGolden(editor.Paint(), "second-frame.png");
}

TEST(GoldenFrames, TheGateClosingAfterATone) {
    EditorRig editor;
    const auto tone = [](long i) {
        const double s = i < 44100 ? 0.5 * std::sin(i * 2 * 3.141592653589793 * 440 / 44100) : 0.0;
        return std::pair<double, double>(s, s);
    };
    const long second = 44100;
    editor.rig.Run(2 * second, tone);
    while (editor.effect().v.noiseGate > 0.5) editor.rig.Run(second / 10, tone);
    ExpectMatchesGolden(editor.Paint(), "gate-closing.png");
}

// Loading the editor's pictures into image slots: the embedded copy first,
// then the file of the declared name beside the library, and one log line
// when both fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/ResourceImages.h"
#include "gui/PngWriter.h"
#include "runtime/BitmapFunctions.h"
#include "tests/gfx/EditorRig.h"

namespace {

// The library folder is declared before the rig, so it is built first and destroyed last. The log
// path, resolve folder and beep are redirected before the effect exists and stay redirected until
// it is gone.
class ImageLoading : public ::testing::Test {
protected:
    TMorvaEffect& e() { return *rig.effect; }

    // This reads the whole failure log into one string. A log that was never written opens as a
    // failed stream and reads as empty.
    std::string Log() const {
        std::ifstream in(library.log());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A width x height PNG beside the library.
    void WritePicture(const std::string& name, int width, int height) {
        // Every byte, alpha included, is 200, because only the picture's width and height are
        // checked.
        const std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4, 200);
        ASSERT_TRUE(writePNG(library.path(name), width, height, pixels.data()));
    }

    // This writes raw bytes with no PNG encoding, so tests can plant empty or damaged files. The
    // temporary stream is flushed and closed at the end of the statement.
    void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(library.path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    TemporaryLibraryFolder library;
    EffectRig rig{44100};
};

}  // namespace

TEST_F(ImageLoading, TheDrawnPicturesComeFromInsideTheLibrary) {
    const struct {
        int number;
        double width, height;
    } pictures[] = {{0, 99, 99}, {1, 99, 99}, {2, 99, 99}, {4, 133, 100}, {5, 102, 100}};
    for (const auto& picture : pictures) {
        const ImageEntry& entry = e().ImageSlot(picture.number);
        EXPECT_EQ(entry.width, picture.width) << picture.number;
        EXPECT_EQ(entry.height, picture.height) << picture.number;
    }
    // No log file and no beep show that every listed picture loaded without going through the
    // failure path.
    EXPECT_FALSE(std::filesystem::exists(library.log()));
    EXPECT_EQ(TemporaryLibraryFolder::beeps, 0);
}

TEST_F(ImageLoading, TheEmbeddedCopyWinsOverAFileOfTheSameName) {
    WritePicture("QOVANTRIX_LogoTealGlow_Vinyl.png", 3, 2);
    EXPECT_EQ(e().ImageSlot(2).width, 99);
}

TEST_F(ImageLoading, AMissingPictureIsLoggedOnceAndNeverRetried) {
    // Slot 7 gets a name with no file in the folder. The three calls below stand for three paints.
    e().fileNames[7] = "extra.png";
    for (int paint = 0; paint < 3; ++paint) {
        const ImageEntry& entry = e().ImageSlot(7);
        // A failed slot still has a holder, only with width 0. So later calls find the slot
        // already tried, which is why the log holds a single line and only one beep sounds.
        EXPECT_NE(entry.holder, nullptr);
        EXPECT_EQ(entry.width, 0);
    }
    // The logged path is the resolve folder with the name appended, followed by one newline.
    EXPECT_EQ(Log(), "Unable to load: " + library.path("extra.png") + "\n");
    EXPECT_EQ(TemporaryLibraryFolder::beeps, 1);

    // Even once the file turns up: the slot keeps its failure.
    WritePicture("extra.png", 3, 2);
    EXPECT_EQ(e().ImageSlot(7).width, 0);
}

TEST_F(ImageLoading, APictureBesideTheLibraryKeepsItsOwnSize) {
    // Once the separator is dropped, the name resolves to the file WritePicture puts in the
    // folder. A 3 by 2 size proves that this file was the one read.
    e().fileNames[7] = "/extra.png";  // a leading separator is dropped
    WritePicture("extra.png", 3, 2);
    const ImageEntry& entry = e().ImageSlot(7);
    EXPECT_EQ(entry.width, 3);
    EXPECT_EQ(entry.height, 2);
    EXPECT_FALSE(std::filesystem::exists(library.log()));
}

TEST_F(ImageLoading, BrokenFilesFailCleanly) {
    // This is a valid 2 by 2 PNG of which only the first half is written, so the data stops
    // partway.
    const std::vector<std::uint8_t> png = encodePNG(2, 2, std::vector<std::uint8_t>(16, 9).data());
    WriteBytes("truncated.png", std::vector<std::uint8_t>(png.begin(), png.begin() + long(png.size() / 2)));
    WriteBytes("empty.png", {});
    WriteBytes("text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    // A directory carrying a .png name is the fourth kind of broken file.
    std::filesystem::create_directories(library.path("folder.png"));
    const char* const names[] = {"truncated.png", "empty.png", "text.png", "folder.png"};
    for (int i = 0; i < 4; ++i) {
        e().fileNames[10 + i] = names[i];
        EXPECT_EQ(e().ImageSlot(10 + i).width, 0) << names[i];
    }
    // Four beeps, one for each broken file, show that each one went through the logged failure
    // path.
    EXPECT_EQ(TemporaryLibraryFolder::beeps, 4);
}

TEST_F(ImageLoading, NumbersWithoutANameStayEmptyAndSilent) {
    // None of these keys has a file name set. Unlike the failed named slot above, each stays with
    // a null holder and no beep sounds.
    for (const int key : {103, -1, 9, 6}) {
        const ImageEntry& entry = e().ImageSlot(key);
        EXPECT_EQ(entry.holder, nullptr);
        EXPECT_EQ(entry.width, 0);
    }
    EXPECT_EQ(TemporaryLibraryFolder::beeps, 0);
}

TEST(BitmapInterface, LoadsReleaseWhatTheHolderHeld) {
    OwnedBitmapHolder holder(VeSTBitmapNew());
    EXPECT_EQ(VeSTBitmapWidth(holder.get()), 0);
    ASSERT_TRUE(VeSTBitmapLoadResource(holder.get(), 4));
    EXPECT_EQ(VeSTBitmapWidth(holder.get()), 133);
    EXPECT_EQ(VeSTBitmapHeight(holder.get()), 100);
    // 6 lies outside the embedded numbers. The failed load drops the 133 by 100 bitmap loaded
    // before it instead of keeping it.
    EXPECT_FALSE(VeSTBitmapLoadResource(holder.get(), 6));
    EXPECT_EQ(holder->bitmap.get(), nullptr);
    ASSERT_TRUE(VeSTBitmapLoadResource(holder.get(), 0));
    // A failed file load with a null name likewise clears the bitmap loaded just before it.
    EXPECT_FALSE(VeSTBitmapLoadFile(holder.get(), nullptr));
    EXPECT_EQ(VeSTBitmapWidth(holder.get()), 0);
}

TEST(BitmapInterface, NullHoldersAreRefused) {
    EXPECT_FALSE(VeSTBitmapLoadResource(nullptr, 0));
    EXPECT_FALSE(VeSTBitmapLoadFile(nullptr, "x.png"));
    EXPECT_EQ(VeSTBitmapWidth(nullptr), 0);
    EXPECT_EQ(VeSTBitmapHeight(nullptr), 0);
    EXPECT_FALSE(VeSTBitmapDraw(nullptr, nullptr, 0, 0, 1, 1, 0, 0));
    VeSTBitmapFree(nullptr);

    // A loaded bitmap still needs a wrapper with a draw context.
    OwnedBitmapHolder holder(VeSTBitmapNew());
    ASSERT_TRUE(VeSTBitmapLoadResource(holder.get(), 1));
    // The holder has a loaded bitmap, but with a null wrapper the draw is still refused.
    EXPECT_FALSE(VeSTBitmapDraw(holder.get(), nullptr, 0, 0, 99, 99, 0, 0));
}

TEST(ResourceImages, CoverTheSixNumbersOnly) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    for (int number = 0; number < 6; ++number) {
        EXPECT_TRUE(LoadResourceImageBytes(number, data, size)) << number;
        EXPECT_GT(size, 0u);
    }
    data = nullptr;
    // Data was reset to null first, so its staying null shows that none of these failed lookups
    // handed back a pointer.
    for (const int number : {-1, 6, 65536}) EXPECT_FALSE(LoadResourceImageBytes(number, data, size)) << number;
    EXPECT_EQ(data, nullptr);
}

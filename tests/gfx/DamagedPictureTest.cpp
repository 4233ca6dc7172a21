// A picture file damaged in a way the PNG decoder mishandles, loaded through
// the file path as a replaced fall-back picture would be: an empty first
// image-data chunk, which the decoder copied out of a null buffer (found by
// fuzzing). The other damage refused with it, a chunk claiming more bytes
// than the file holds, is only visible as a huge allocation; the fuzz corpus
// replay under the sanitizers keeps that one fixed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/PngWriter.h"
#include "runtime/BitmapFunctions.h"

namespace {

class DamagedPicture : public ::testing::Test {
protected:
    DamagedPicture() {
        const std::uint8_t pixels[2 * 2 * 4] = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 255};
        picture = encodePNG(2, 2, pixels);
    }
    ~DamagedPicture() override { std::filesystem::remove(path); }

    // Offset of the first IDAT chunk's length field.
    std::size_t ImageData() const {
        for (std::size_t at = 8; at + 8 <= picture.size();) {
            if (std::memcmp(&picture[at + 4], "IDAT", 4) == 0) return at;
            const std::size_t length = std::size_t(picture[at]) << 24 | std::size_t(picture[at + 1]) << 16 |
                                       std::size_t(picture[at + 2]) << 8 | picture[at + 3];
            at += 12 + length;
        }
        ADD_FAILURE() << "no IDAT chunk";
        return 0;
    }

    bool Load(const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const OwnedBitmapHolder holder(VeSTBitmapNew());
        const bool loaded = VeSTBitmapLoadFile(holder.get(), path.c_str());
        EXPECT_EQ(VeSTBitmapWidth(holder.get()), loaded ? 2 : 0);
        return loaded;
    }

    std::vector<std::uint8_t> picture;
    // One file per test: ctest runs tests side by side.
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("spindrel_damaged_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"))
            .string();
};

}  // namespace

TEST_F(DamagedPicture, TheUndamagedPictureLoads) { EXPECT_TRUE(Load(picture)); }

TEST_F(DamagedPicture, AnEmptyImageDataChunkIsRefused) {
    std::vector<std::uint8_t> damaged = picture;
    const std::uint8_t empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(ImageData()), empty, empty + sizeof empty);
    EXPECT_FALSE(Load(damaged));
}

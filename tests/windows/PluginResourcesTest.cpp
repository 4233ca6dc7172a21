// The resource table of the built plug-in DLL, as Windows reads it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "WindowsTestFiles.h"
#include "gfx/DataResourceWin32.h"

namespace {

// The library is loaded once per suite and freed after it; each test asserts the handle in SetUp,
// so a failed load stops every test with the path.
class PluginResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() { plugin = LoadLibraryA(SPINDREL_PLUGIN_PATH); }
    static void TearDownTestSuite() { FreeLibrary(plugin); }
    void SetUp() override { ASSERT_NE(plugin, nullptr) << "cannot load " << SPINDREL_PLUGIN_PATH; }

    static HMODULE plugin;
};

HMODULE PluginResources::plugin = nullptr;

}  // namespace

// Each picture must be found both by the Windows API under US English and by FindDataResource,
// with bytes equal to its source file.
TEST_F(PluginResources, CarryTheSixPicturesAsUsEnglishData) {
    for (int number = 0; number < kImageCount; ++number) {
        SCOPED_TRACE(kImageFiles[number]);
        EXPECT_NE(
            FindResourceExA(plugin, "DATA", MAKEINTRESOURCEA(number), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)),
            nullptr);

        const DataResource resource = FindDataResource(plugin, number);
        const std::vector<unsigned char> expected = ReadImageFile(number);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(resource.size, expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), resource.bytes));
    }
}

TEST_F(PluginResources, NumbersWithoutAPictureFindNothing) {
    // 65536 and -1 would wrap onto resources 0 and 65535 if passed on as is.
    for (const int number : {6, -1, 65536, 65536 + 2}) {
        // Number 6 equals kImageCount, one past the last picture; every case must give null bytes
        // and zero size.
        const DataResource resource = FindDataResource(plugin, number);
        EXPECT_EQ(resource.bytes, nullptr) << number;
        EXPECT_EQ(resource.size, 0u) << number;
    }
}

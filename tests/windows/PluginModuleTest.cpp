// Code of the runtime inside a DLL finds its folder and its pictures through
// the DLL's own module handle, wherever the host program lies.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "WindowsTestFiles.h"
#include "gfx/ResourceImages.h"
#include "runtime/Platform.h"

namespace {

using FolderProbe = void (*)(char*, int);
using ImageProbe = bool (*)(int, const unsigned char**, std::size_t*);

template <typename Function>
Function Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::string FolderOfModule(HMODULE module) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    const std::string file(path, length);
    return file.substr(0, file.find_last_of('\\') + 1);
}

class PluginModule : public ::testing::Test {
protected:
    static void SetUpTestSuite() { probe = LoadLibraryA(SPINDREL_PROBE_PATH); }
    static void TearDownTestSuite() { FreeLibrary(probe); }
    void SetUp() override { ASSERT_NE(probe, nullptr) << "cannot load " << SPINDREL_PROBE_PATH; }

    static HMODULE probe;
};

HMODULE PluginModule::probe = nullptr;

}  // namespace

TEST_F(PluginModule, FolderIsTheDllsWithItsBackslash) {
    char folder[MAX_PATH] = {};
    Export<FolderProbe>(probe, "ProbeModuleDirectory")(folder, MAX_PATH);

    const std::string expected = FolderOfModule(probe);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.back(), '\\');
    EXPECT_EQ(folder, expected);
    // The probe sits in a folder of its own, away from this program.
    EXPECT_NE(expected, FolderOfModule(nullptr));
    // Linked into a program, the runtime takes the program's folder.
    EXPECT_EQ(ModuleDirectory(), FolderOfModule(nullptr));
}

TEST_F(PluginModule, PicturesComeFromTheDllsResources) {
    const auto image = Export<ImageProbe>(probe, "ProbeResourceImage");
    for (int number = 0; number < kImageCount; ++number) {
        SCOPED_TRACE(kImageFiles[number]);
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        ASSERT_TRUE(image(number, &data, &size));
        EXPECT_EQ(std::vector<unsigned char>(data, data + size), ReadImageFile(number));
    }
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    EXPECT_FALSE(image(kImageCount, &data, &size));
    EXPECT_EQ(data, nullptr);
    // This program carries no pictures of its own.
    EXPECT_FALSE(LoadResourceImageBytes(0, data, size));
}

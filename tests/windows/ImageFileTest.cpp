// Image files beside the plug-in are named by narrow paths in the system's
// code page, as GetModuleFileNameA reports the plug-in's folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "WindowsTestFiles.h"
#include "runtime/BitmapFunctions.h"

TEST(ImageFile, LoadsThroughANarrowPathWithCodePageCharacters) {
    // The euro sign: in the usual Western code page one byte (0x80) that is
    // not the character's number, so widening byte by byte would miss it.
    const std::wstring name = L"spindrel_\u20ac_picture.png";
    BOOL lossy = FALSE;
    char narrowName[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, narrowName, MAX_PATH, nullptr, &lossy);
    if (lossy) GTEST_SKIP() << "the system code page has no euro sign";

    wchar_t tempWide[MAX_PATH];
    GetTempPathW(MAX_PATH, tempWide);
    const std::wstring wideFile = std::wstring(tempWide) + name;
    const std::vector<unsigned char> png = ReadImageFile(4);  // the 133 x 100 turntable photo
    const HANDLE file = CreateFileW(wideFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, png.data(), DWORD(png.size()), &written, nullptr);
    CloseHandle(file);

    char tempNarrow[MAX_PATH];
    GetTempPathA(MAX_PATH, tempNarrow);
    OwnedBitmapHolder holder(VeSTBitmapNew());
    EXPECT_TRUE(VeSTBitmapLoadFile(holder.get(), (std::string(tempNarrow) + narrowName).c_str()));
    EXPECT_EQ(VeSTBitmapWidth(holder.get()), 133);
    EXPECT_EQ(VeSTBitmapHeight(holder.get()), 100);
    DeleteFileW(wideFile.c_str());
}

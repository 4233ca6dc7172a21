// The plug-in's pictures as files of the source tree, for comparing with
// what the built binaries carry.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// In resource-number order, as resources/spindrel.rc embeds them.
constexpr int kImageCount = 6;
inline const char* const kImageFiles[kImageCount] = {
    "QOVANTRIX_LogoTealGlow.PNG", "QOVANTRIX_WebLinkText.png",           "QOVANTRIX_LogoTealGlow_Vinyl.png",
    "50x50square_top_ON.png",     "QOVANTRIX_trevalso_brelvanitros.png", "QOVANTRIX_trevalso_calmora.png",
};

inline std::vector<unsigned char> ReadImageFile(int number) {
    std::ifstream file(std::string(SPINDREL_IMAGE_DIR) + kImageFiles[number], std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

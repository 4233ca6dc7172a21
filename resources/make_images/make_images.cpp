// Paints the editor's six pictures and writes them as PNG files.
//
// The PNGs in resources/images/ are this program's output and are committed; a
// normal build only embeds them. After changing a picture, regenerate them with
//
//     cmake --build <build-dir> --target regenerate_images
//
// or run `make_images <output-dir>` directly. The output is deterministic: all
// noise comes from fixed seeds.
#include <cstdio>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "Pictures.h"

namespace {

struct Entry {
    const char* fileName;
    Picture (*paint)();
};

// In image-number order: the editor refers to the pictures by these numbers.
constexpr Entry kImages[] = {
    {"QOVANTRIX_LogoTealGlow.PNG", PaintLogoTile},           {"QOVANTRIX_WebLinkText.png", PaintWebAddress},
    {"QOVANTRIX_LogoTealGlow_Vinyl.png", PaintVinylWord},    {"50x50square_top_ON.png", PaintButtonFace},
    {"QOVANTRIX_trevalso_brelvanitros.png", PaintTurntable}, {"QOVANTRIX_trevalso_calmora.png", PaintGramophone},
};

bool WritePng(const std::string& path, const Picture& picture) {
    const int channels = picture.alpha ? 4 : 3;
    const auto bytes = ToBytes(picture);
    return stbi_write_png(path.c_str(), picture.width, picture.height, channels, bytes.data(),
                          picture.width * channels) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_images <output-dir>\n");
        return 2;
    }
    stbi_write_png_compression_level = 9;
    for (const Entry& image : kImages) {
        const std::string path = std::string(argv[1]) + "/" + image.fileName;
        if (!WritePng(path, image.paint())) {
            std::fprintf(stderr, "make_images: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

#include "gui/PngWriter.h"

#include <fstream>

// Encoding goes through a callback so the file is written with the same
// stream calls on every platform.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"

namespace {

// Keeps stb's int arithmetic on the frame size far from overflowing.
constexpr int kMaxSide = 16384;

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encodePNG(int width, int height, const std::uint8_t* rgba) {
    std::vector<std::uint8_t> png;
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return png;
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba, width * 4)) png.clear();
    return png;
}

bool writePNG(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    const std::vector<std::uint8_t> png = encodePNG(width, height, rgba);
    if (png.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(file.flush());
}

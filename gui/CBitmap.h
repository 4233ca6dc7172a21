// An RGBA image with per-pixel opacity (straight, not premultiplied),
// shared by reference count. Decoding never fails loudly: a bad image
// yields a null handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/CReferenceCounter.h"
#include "gui/SharedPointer.h"

class ResourceStream;

class CBitmap : public CReferenceCounter {
public:
    // Largest image accepted, per side and in total; anything bigger is
    // treated as corrupt rather than allocated.
    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
    // Largest picture file read before giving up.
    static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

    // Copies width * height pixels, 4 bytes each (R, G, B, A), row-major.
    static SharedPointer<CBitmap> fromPixels(int width, int height, const std::uint8_t* rgba);
    static SharedPointer<CBitmap> decodePNG(const unsigned char* data, std::size_t size);
    // Decodes by reading through the stream, from its start.
    static SharedPointer<CBitmap> decodePNG(ResourceStream& stream);
    static SharedPointer<CBitmap> loadPNGFile(const std::string& path);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::uint8_t* pixels() const { return pixels_.data(); }

private:
    CBitmap(int width, int height, std::vector<std::uint8_t> pixels);
    ~CBitmap() override = default;

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

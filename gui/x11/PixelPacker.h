// Turns the renderer's RGBA pixels into the pixels of a TrueColor XImage,
// whatever its masks, size per pixel and byte order (BGRX on the usual
// 24-bit visual, RGB565 on 16-bit ones).
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <optional>

class PixelPacker {
public:
    // Empty for layouts it can't fill: other than 16, 24 or 32 bits per
    // pixel, or a channel mask that is empty or wider than 16 bits.
    static std::optional<PixelPacker> For(const XImage& image);

    // Fills the whole image from width * height RGBA pixels, row-major. The
    // renderer's buffer is opaque, so its alpha is not read; bits of the
    // depth that belong to no colour (the alpha of a 32-bit visual) are set.
    void pack(const std::uint8_t* rgba, XImage& image) const;

private:
    PixelPacker() = default;

    std::array<std::uint32_t, 256> red_{};
    std::array<std::uint32_t, 256> green_{};
    std::array<std::uint32_t, 256> blue_{};
    std::uint32_t fill_ = 0;
    int bytesPerPixel_ = 0;
    bool msbFirst_ = false;
};

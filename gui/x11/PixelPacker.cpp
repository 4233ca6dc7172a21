/*
 * For turns each channel mask into a 256-entry table that maps an 8-bit level to its scaled,
 * shifted bits, and records bytes per pixel and byte order. It rejects layouts it can't represent.
 * pack then builds each pixel from three lookups ORed with the fill bits and writes it in the
 * image's byte order.
 */
#include "gui/x11/PixelPacker.h"

#include <cstring>

namespace {

int LowestBit(unsigned long mask) {
    int shift = 0;
    // The mask must not be 0, or this loop never ends; ChannelTable rejects 0 before calling it.
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int BitCount(unsigned long mask) {
    int count = 0;
    for (; mask; mask >>= 1) count += static_cast<int>(mask & 1);
    return count;
}

// Each 8-bit level scaled to the mask's width (rounded) and moved into place.
std::optional<std::array<std::uint32_t, 256>> ChannelTable(unsigned long mask) {
    if (mask == 0 || mask > 0xFFFFFFFFul) return std::nullopt;
    const int bits = BitCount(mask);
    // At most 16 bits, so level * top (at most 255 * 65535) stays within 32 bits.
    if (bits > 16) return std::nullopt;
    const int shift = LowestBit(mask);
    const std::uint32_t top = (1u << bits) - 1;
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t level = 0; level < 256; ++level) {
        // Rounded scaling: for a 5-bit mask top is 31, and level 128 gives (128 * 31 + 127) / 255
        // = 16.
        table[level] = ((level * top + 127) / 255) << shift;
    }
    return table;
}

bool HostIsLittleEndian() {
    const std::uint16_t probe = 1;
    std::uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

}  // namespace

std::optional<PixelPacker> PixelPacker::For(const XImage& image) {
    if (image.bits_per_pixel != 16 && image.bits_per_pixel != 24 && image.bits_per_pixel != 32) return std::nullopt;
    const auto red = ChannelTable(image.red_mask);
    const auto green = ChannelTable(image.green_mask);
    const auto blue = ChannelTable(image.blue_mask);
    if (!red || !green || !blue) return std::nullopt;

    PixelPacker packer;
    packer.red_ = *red;
    packer.green_ = *green;
    packer.blue_ = *blue;
    // Depth 24 gives 0xFFFFFF; depth 32 is handled apart because shifting 1u by 32 is undefined.
    const std::uint32_t depthBits = image.depth >= 32 ? 0xFFFFFFFFu : (1u << image.depth) - 1;
    // Bits inside the depth that no colour mask covers: depth 32 with masks 0xFF0000, 0xFF00 and
    // 0xFF leaves 0xFF000000.
    packer.fill_ = depthBits & ~static_cast<std::uint32_t>(image.red_mask | image.green_mask | image.blue_mask);
    packer.bytesPerPixel_ = image.bits_per_pixel / 8;
    packer.msbFirst_ = image.byte_order == MSBFirst;
    return packer;
}

void PixelPacker::pack(const std::uint8_t* rgba, XImage& image) const {
    // The usual case, 32-bit pixels in the machine's own order, as one store.
    const bool direct = bytesPerPixel_ == 4 && msbFirst_ != HostIsLittleEndian();
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* source = rgba + static_cast<std::size_t>(y) * image.width * 4;
        auto* row = reinterpret_cast<std::uint8_t*>(image.data) + static_cast<std::size_t>(y) * image.bytes_per_line;
        for (int x = 0; x < image.width; ++x, source += 4) {
            const std::uint32_t pixel = red_[source[0]] | green_[source[1]] | blue_[source[2]] | fill_;
            std::uint8_t* target = row + x * bytesPerPixel_;
            if (direct) {
                std::memcpy(target, &pixel, 4);
            } else {
                for (int i = 0; i < bytesPerPixel_; ++i) {
                    // Example: a 16-bit MSB-first pixel writes its high byte at i = 0 (shift 8)
                    // and its low byte at i = 1.
                    const int shift = msbFirst_ ? 8 * (bytesPerPixel_ - 1 - i) : 8 * i;
                    target[i] = static_cast<std::uint8_t>(pixel >> shift);
                }
            }
        }
    }
}

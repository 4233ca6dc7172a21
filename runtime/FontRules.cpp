/*
 * Converts SetFont's size and style numbers into the pixel size, requested integer size, line
 * height and flag bits.
 */
#include "runtime/FontRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/IndexRule.h"

namespace {

constexpr double kScale = 0.85;
constexpr double kDefaultPixels = 16;

std::int32_t IntegerSize(double pixels) {
    if (!std::isfinite(pixels)) return 0;
    // p >= 1 here; sizes past int's range ask for the largest.
    if (pixels >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    // The 0.0001 bias lets a size a hair under a whole number ask for that number; 11.05 asks for
    // 11.
    return static_cast<std::int32_t>(pixels + 0.0001);
}

FontSizing Sizing(double pixels, double textHeight) {
    return {std::isfinite(pixels) ? pixels : 0, IntegerSize(pixels), textHeight};
}

}  // namespace

FontSizing SizeFont(double size) {
    if (size > 0) {
        const double scaled = kScale * size;
        // Size 13 gives 11.05 pixels and a height of 13 again. Sizes below 1/0.85 are raised to 1
        // pixel but keep their own height.
        return Sizing(std::max(scaled, 1.0), scaled / kScale);
    }
    // Checked before the negative branch, where -infinity would give infinite pixels, kept as 0.
    if (size == -std::numeric_limits<double>::infinity()) return Sizing(1, 0);
    if (size < 0) return Sizing(std::max(-size, 1.0), -size / kScale);
    return Sizing(kDefaultPixels, kDefaultPixels / kScale);
}

std::int32_t StyleFlags(double letters) {
    const auto bits = static_cast<std::uint32_t>(NumberToIndex(letters));
    bool bold = false, italic = false, underline = false;
    // Each of the four bytes is tested, least significant first; a repeated letter counts once.
    for (int shift = 0; shift < 32; shift += 8) {
        const char letter = static_cast<char>((bits >> shift) & 0xff);
        bold = bold || letter == 'b';
        italic = italic || letter == 'i';
        underline = underline || letter == 'u';
    }
    return ((bold ? 1 : 0) + (italic ? 2 : 0)) | (underline ? 4 : 0);
}

// Turning drawing coordinates into pixel indices without undefined
// behaviour: whatever the caller passes (huge, infinite, NaN), the result is
// an int that later arithmetic on it cannot overflow.
#pragma once

#include <cmath>

namespace gui {

// Far beyond any frame buffer, yet sums and doubled differences of two such
// values still fit an int, and their products a 64-bit integer.
constexpr int kCoordLimit = 1 << 24;

// Truncates toward zero after clamping; NaN becomes 0.
inline int toPixel(double v) {
    if (!(v == v)) return 0;
    if (v > kCoordLimit) return kCoordLimit;
    if (v < -kCoordLimit) return -kCoordLimit;
    return static_cast<int>(v);
}

// Rounds to the nearest pixel, halves upward.
inline int roundToPixel(double v) { return toPixel(std::floor(v + 0.5)); }

}  // namespace gui

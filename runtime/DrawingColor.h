// How the drawing colour (numbers nominally 0 to 1) becomes the four bytes a
// draw context takes.
#pragma once

#include <cstdint>

// x × 255, biased by 0.0001 away from zero, truncated and clamped to 0..255:
// 0.6 gives 153 (not 152), 1.5 gives 255, anything negative or NaN gives 0.
inline std::int32_t ColorByte(double x) {
    const double scaled = x * 255;
    const double biased = scaled < 0 ? scaled - 0.0001 : scaled + 0.0001;
    // Comparisons first: converting a value outside int's range is undefined.
    if (!(biased > 0)) return 0;
    if (biased >= 255) return 255;
    return static_cast<std::int32_t>(biased);
}

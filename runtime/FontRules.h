// How SetFont's numeric arguments become a pixel size, a line height and
// style flags.
#pragma once

#include <cstdint>

struct FontSizing {
    double pixelSize;          // what the font table keeps; 0 when not finite
    std::int32_t integerSize;  // what the draw context is asked for
    double textHeight;         // before the guarded store
};

// Positive sizes are scaled by 0.85 (and the height scaled back, so 13 gives
// 12.999999999999998); negative ones are pixel sizes; 0 and NaN give 16
// pixels; -infinity gives 1 pixel and no height.
FontSizing SizeFont(double size);

// Style letters packed one per byte of the number (taken as a key): "b" gives
// 1, "i" adds 2, "u" adds 4, in any byte.
std::int32_t StyleFlags(double letters);

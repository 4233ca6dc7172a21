// A colour with opacity, as the editor's drawing calls take it.
#pragma once

#include <cstdint>

struct CColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;  // opacity: 0 invisible, 255 opaque

    bool operator==(const CColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const CColor& o) const { return !(*this == o); }
};

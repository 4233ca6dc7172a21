// An axis-aligned rectangle in pixels, origin top-left, y down. The corners
// are taken as given; drawing calls order them where it matters.
#pragma once

struct CRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

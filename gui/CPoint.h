// A position in pixels, origin top-left, y down.
#pragma once

struct CPoint {
    double x = 0;
    double y = 0;
};

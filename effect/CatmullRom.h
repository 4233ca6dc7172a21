// The delay line's cubic read: Catmull-Rom through four cells in a row.
#pragma once

// The curve through y0..y3 at y1 + t (0 <= t < 1).
inline double CatmullRom(double y0, double y1, double y2, double y3, double t) {
    const double c0 = y1;
    const double c1 = 0.5 * (y2 - y0);
    const double c2 = y0 - 2.5 * y1 + 2 * y2 - 0.5 * y3;
    const double c3 = 0.5 * (y3 - y0) + 1.5 * (y1 - y2);
    return ((c3 * t + c2) * t + c1) * t + c0;
}

// The delay line's cubic read: Catmull-Rom through four cells in a row.
#pragma once

#include <cmath>
#include <cstdint>

// The curve through y0..y3 at y1 + t (0 <= t < 1).
inline double CatmullRom(double y0, double y1, double y2, double y3, double t) {
    const double c0 = y1;
    const double c1 = 0.5 * (y2 - y0);
    const double c2 = y0 - 2.5 * y1 + 2 * y2 - 0.5 * y3;
    const double c3 = 0.5 * (y3 - y0) + 1.5 * (y1 - y2);
    return ((c3 * t + c2) * t + c1) * t + c0;
}

// A read `delay` behind a whole write position W lies between the cells
// W - up and W - up + 1, t of the way: up is the delay rounded up and t what
// the rounding added. Both come from the delay alone (t exactly, for any
// delay from 1 up), so delay lines reading with the same delay share them,
// and a ring's position never rounds into the curve's t.
struct ReadPoint {
    double up, t;
};

// From 2^52 up every double is a whole number.
constexpr double kAllWhole = 4503599627370496.0;

inline ReadPoint ReadPointOf(double delay) {
    // A whole or infinite delay needs no rounding; NaN reads as no delay.
    if (!(std::fabs(delay) < kAllWhole)) return {std::isfinite(delay) ? delay : 0, 0};
    // Rounding up by truncation: exact below 2^52, and cheaper than the call.
    double up = static_cast<double>(static_cast<std::int64_t>(delay));
    if (up < delay) up += 1;
    return {up, up - delay};
}

// The delay line's cubic read: Catmull-Rom through four cells in a row.
#pragma once

#include <cmath>
#include <cstdint>

// The curve through y0..y3 at y1 + t (0 <= t < 1) as a weighted sum of the
// four: the weights depend on t alone, so lines read at one delay share them.
struct CatmullRomWeights {
    double w0, w1, w2, w3;
};

inline CatmullRomWeights WeightsAt(double t) {
    const double half = 0.5 * t, oneAndHalf = 1.5 * t, square = t * t;
    return {t * (t * (1 - half) - 0.5), square * (oneAndHalf - 2.5) + 1, t * (t * (2 - oneAndHalf) + 0.5),
            square * (half - 0.5)};
}

inline double CatmullRom(const CatmullRomWeights& w, double y0, double y1, double y2, double y3) {
    return ((w.w0 * y0 + w.w1 * y1) + w.w2 * y2) + w.w3 * y3;
}

inline double CatmullRom(double y0, double y1, double y2, double y3, double t) {
    return CatmullRom(WeightsAt(t), y0, y1, y2, y3);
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

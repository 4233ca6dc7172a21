#include "gui/raster/LineRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gui/raster/Blend.h"

namespace gui {
namespace {

// A line walked along its major axis: step i (0 <= i < steps) is at
// major + majorDir * i and ideally at minor + minorDir * i * rise / steps.
struct LineWalk {
    bool xMajor;
    int major;
    int minor;
    int majorDir;
    int minorDir;
    std::int64_t steps;
    std::int64_t rise;
    // Steps whose major coordinate lies in the clip; the rest are skipped
    // without being visited, so far-off end points cost nothing.
    std::int64_t first;
    std::int64_t last;

    int x(int m, int k) const { return xMajor ? m : k; }
    int y(int m, int k) const { return xMajor ? k : m; }
};

bool walkLine(const PixelRect& clip, int x0, int y0, int x1, int y1, LineWalk& w) {
    const std::int64_t dx = std::int64_t(x1) - x0;
    const std::int64_t dy = std::int64_t(y1) - y0;
    if (dx == 0 && dy == 0) return false;
    w.xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t dMajor = w.xMajor ? dx : dy;
    const std::int64_t dMinor = w.xMajor ? dy : dx;
    w.major = w.xMajor ? x0 : y0;
    w.minor = w.xMajor ? y0 : x0;
    w.majorDir = dMajor < 0 ? -1 : 1;
    w.minorDir = dMinor < 0 ? -1 : 1;
    w.steps = std::llabs(dMajor);
    w.rise = std::llabs(dMinor);

    const int lo = w.xMajor ? clip.left : clip.top;
    const int hi = w.xMajor ? clip.right : clip.bottom;
    const std::int64_t first = w.majorDir > 0 ? std::int64_t(lo) - w.major : std::int64_t(w.major) - hi + 1;
    const std::int64_t last = w.majorDir > 0 ? std::int64_t(hi) - w.major : std::int64_t(w.major) - lo + 1;
    w.first = std::max<std::int64_t>(first, 0);
    w.last = std::min<std::int64_t>(last, w.steps);
    return w.first < w.last;
}

}  // namespace

void drawAliasedLine(Canvas& canvas, int x0, int y0, int x1, int y1, CColor c) {
    LineWalk w;
    if (!walkLine(canvas.clip(), x0, y0, x1, y1, w)) return;
    for (std::int64_t i = w.first; i < w.last; ++i) {
        // The same pixels Bresenham's error term picks (halves round away
        // from the start), computed directly so the walk can begin mid-line.
        const int m = int(w.major + w.majorDir * i);
        const int k = int(w.minor + w.minorDir * ((2 * i * w.rise + w.steps) / (2 * w.steps)));
        canvas.blendPixel(w.x(m, k), w.y(m, k), c, c.a);
    }
}

void drawSmoothLine(Canvas& canvas, int x0, int y0, int x1, int y1, CColor c) {
    LineWalk w;
    if (!walkLine(canvas.clip(), x0, y0, x1, y1, w)) return;
    for (std::int64_t i = w.first; i < w.last; ++i) {
        const int m = int(w.major + w.majorDir * i);
        const double ideal = w.minor + w.minorDir * (double(i * w.rise) / double(w.steps));
        const double below = std::floor(ideal);
        const int k = int(below);
        const unsigned far = unsigned((ideal - below) * 255.0 + 0.5);
        canvas.blendPixel(w.x(m, k), w.y(m, k), c, scaledAlpha(c, 255 - far));
        canvas.blendPixel(w.x(m, k + 1), w.y(m, k + 1), c, scaledAlpha(c, far));
    }
}

}  // namespace gui

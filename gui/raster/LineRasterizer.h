// One-pixel lines between integer points, taken as pixel centres. The start
// pixel is drawn and the end pixel is not, so the segments of a polyline
// never paint a joint twice (which would show with translucent colours).
#pragma once

#include "gui/CColor.h"
#include "gui/raster/Canvas.h"

namespace gui {

// Bresenham: one pixel per step along the major axis.
void drawAliasedLine(Canvas& canvas, int x0, int y0, int x1, int y1, CColor c);

// Xiaolin Wu: each step shares its coverage between the two pixels nearest
// the ideal line, so every step adds exactly one pixel's worth of ink.
void drawSmoothLine(Canvas& canvas, int x0, int y0, int x1, int y1, CColor c);

}  // namespace gui

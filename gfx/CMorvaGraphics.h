// The drawing state: pen, colour, drawing rate.
#pragma once

#include "gfx/CMorvaFonts.h"

class CMorvaGraphics : public CMorvaFonts {
public:
    double penX = 0;
    double penY = 0;
    double drawRate = 0;  // timed redraws per second; 0: none

    // Effect variables of the drawing section: Reset zeroes them with the rest.
    double colorR = 0;
    double colorG = 0;
    double colorB = 0;
    double colorA = 0;
    double fontIndex = 0;
};

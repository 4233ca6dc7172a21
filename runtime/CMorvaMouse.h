// The mouse state the drawing section polls once per frame.
#pragma once

#include "runtime/CMorvaGraphics.h"

class CMorvaMouse : public CMorvaGraphics {
public:
    double mouseCap = 0;  // 1 left, 2 right, 4 Control, 8 Shift, 16 Alt, 64 middle
    double mouseX = 0;
    double mouseY = 0;
};

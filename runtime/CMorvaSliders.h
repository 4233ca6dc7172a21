// The slider values: 128 numbers indexed by slider number.
#pragma once

#include "runtime/CMorvaVeST.h"

class CMorvaSliders : public CMorvaVeST {
public:
    static constexpr int kSliderCount = 128;

    virtual ~CMorvaSliders() = default;
    virtual void OnSlider() {}

    double slider[kSliderCount] = {};
};

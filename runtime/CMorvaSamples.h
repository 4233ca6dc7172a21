// The sample slots exchanged with the host once per frame, and the two audio
// bridges that turn one host block into OnBlock plus one OnSample per frame.
#pragma once

#include <cstdint>

#include "runtime/CMorvaSliders.h"

class CMorvaSamples : public CMorvaSliders {
public:
    static constexpr int kSlotCount = 64;

    virtual void OnBlock() {}
    virtual void OnSample() {}

    // What the bridge runs before a block's frames: the slider values the
    // other threads changed, then the block section.
    void StartBlock() {
        TakeSliderChanges();
        OnBlock();
    }

    void ProcessReplacing(float** inputs, float** outputs, std::int32_t frames);
    void ProcessDoubleReplacing(double** inputs, double** outputs, std::int32_t frames);

    double spl[kSlotCount] = {};
};

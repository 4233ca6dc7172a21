// The sample slots exchanged with the host once per frame, and the two audio
// bridges that turn one host block into OnBlock plus its frames.
#pragma once

#include <cstdint>

#include "runtime/CMorvaSliders.h"

class CMorvaSamples : public CMorvaSliders {
public:
    static constexpr int kSlotCount = 64;

    virtual void OnBlock() {}
    virtual void OnSample() {}
    // A run of stereo frames (inputs and outputs may be the same buffers).
    // By default each frame passes through sample slots 0 and 1 to OnSample;
    // an effect may run them in one pass instead, to the same result.
    virtual void OnStereoFrames(const double* inL, const double* inR, double* outL, double* outR, std::int32_t frames) {
        for (std::int32_t i = 0; i < frames; ++i) {
            spl[0] = inL[i];
            spl[1] = inR[i];
            OnSample();
            outL[i] = spl[0];
            outR[i] = spl[1];
        }
    }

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

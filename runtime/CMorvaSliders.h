// The slider values: 128 numbers indexed by slider number, in two places.
// `sharedSliders` is what the host, the editor and the saved state see, from
// any thread; `slider` is the audio sections' copy, brought up to date at the
// start of each block, so a block runs with one consistent set.
#pragma once

#include "runtime/CMorvaVeST.h"
#include "runtime/SliderBank.h"

class CMorvaSliders : public CMorvaVeST {
public:
    static constexpr int kSliderCount = SliderBank::kCount;

    virtual ~CMorvaSliders() = default;
    virtual void OnSlider() {}

    // Audio thread (or a resume, while no block runs): takes the newest
    // complete set of shared values into `slider`, updates the variables
    // bound to sliders, and runs the slider section when anything changed.
    void TakeSliderChanges();
    // Makes `variable` follow slider `number` on the audio thread.
    void BindSlider(std::int32_t number, double* variable);

    SliderBank sharedSliders;
    double slider[kSliderCount] = {};

protected:
    // Takes the shared values as TakeSliderChanges does, without the slider
    // section; true when anything changed.
    bool TakeSliders();

private:
    double* boundVariables_[kSliderCount] = {};
};

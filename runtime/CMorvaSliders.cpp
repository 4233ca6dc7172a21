/*
 * Copies slider values from the shared bank into the audio copy and the bound variables, then runs
 * OnSlider when the bank reports a change.
 */
#include "runtime/CMorvaSliders.h"

void CMorvaSliders::TakeSliderChanges() {
    if (TakeSliders()) OnSlider();
}

void CMorvaSliders::BindSlider(std::int32_t number, double* variable) {
    boundVariables_[number & (kSliderCount - 1)] = variable;
}

bool CMorvaSliders::TakeSliders() {
    if (!sharedSliders.Take(slider)) return false;
    for (int n = 0; n < kSliderCount; ++n)
        if (boundVariables_[n]) *boundVariables_[n] = slider[n];
    return true;
}

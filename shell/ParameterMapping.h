// The host's parameters are the slider table's records in definition order,
// with values normalised to 0..1. These are the table entries behind the
// wrapper's parameter operations.
#pragma once

#include <cstdint>
#include <string>

class VUvAZ;

float EffectGetParameter(VUvAZ* wrapper, std::int32_t index);
void EffectSetParameter(VUvAZ* wrapper, std::int32_t index, float value);
void EffectGetParameterName(VUvAZ* wrapper, std::int32_t index, char* text);
void EffectGetParameterLabel(VUvAZ* wrapper, std::int32_t index, char* text);
void EffectGetParameterDisplay(VUvAZ* wrapper, std::int32_t index, char* text);

// The slider value a normalised host value sets: a whole multiple of the step
// counted from 0, not from the minimum. Other formats' wrappers convert with
// it so their values mean what the VST 2.4 host's do.
double SteppedSliderValue(double minimum, double maximum, double step, double normalised);
// A slider value as the host's display shows it, for a slider without options.
std::string SliderValueText(double value);

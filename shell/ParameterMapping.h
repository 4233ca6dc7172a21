// The host's parameters are the slider table's records in definition order,
// with values normalised to 0..1. These are the table entries behind the
// wrapper's parameter operations.
#pragma once

#include <cstdint>

class VUvAZ;

float EffectGetParameter(VUvAZ* wrapper, std::int32_t index);
void EffectSetParameter(VUvAZ* wrapper, std::int32_t index, float value);
void EffectGetParameterName(VUvAZ* wrapper, std::int32_t index, char* text);
void EffectGetParameterLabel(VUvAZ* wrapper, std::int32_t index, char* text);
void EffectGetParameterDisplay(VUvAZ* wrapper, std::int32_t index, char* text);

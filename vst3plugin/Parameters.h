// The VST 3 parameters: the effect's five sliders, by their slider numbers as
// ids, and a bypass. Normalised values are the VST 2.4 plug-in's, so a VST 2
// automation lane and a VST 3 one mean the same; titles, units and value
// texts are the VST 2.4 plug-in's too, except the speed's list texts.
#pragma once

#include <cstdint>
#include <string>

#include "effect/Sliders.h"
#include "vst3/EditController.h"

namespace vst3params {

using Steinberg::int32;
using Steinberg::Vst::ParamID;

constexpr ParamID kBypassId = 100;

struct Parameter {
    ParamID id;
    // The slider behind it; null for the bypass, which only the plug-in has.
    const SliderDefinition* slider;
    int32 stepCount;
    int32 flags;
};

constexpr int32 kCount = static_cast<int32>(kDefinedSliders) + 1;

// Null when there is no such parameter.
const Parameter* At(int32 index);
const Parameter* Find(ParamID id);
// The parameter of the slider at VST 2.4 index `parameterIndex`.
const Parameter* ForVst2Index(std::int32_t parameterIndex);

// The list position of a parameter; the table lists every parameter once.
int32 IndexOf(const Parameter& parameter);

double DefaultNormalized(const Parameter& parameter);
// A slider's value as the VST 2.4 mapping sets it (step-rounded); the
// bypass's 0 or 1.
double ToPlain(const Parameter& parameter, double normalized);
// Clamped to 0..1; what isn't a number counts as 0.
double ToNormalized(const Parameter& parameter, double plain);

std::string Title(const Parameter& parameter);
std::string Units(const Parameter& parameter);
std::string ValueText(const Parameter& parameter, double normalized);
// False, leaving `normalized` alone, when the text names no value.
bool ParseValueText(const Parameter& parameter, const std::string& text, double& normalized);

void Describe(const Parameter& parameter, Steinberg::Vst::ParameterInfo& info);

}  // namespace vst3params

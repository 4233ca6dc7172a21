/*
 * Holds the fixed table of VST 3 parameters, one per effect slider plus the bypass, and answers
 * the host's questions about them. Lookups by position (At), id (Find) or VST 2.4 index
 * (ForVst2Index) all return pointers into that one table, which is why IndexOf can recover a
 * position by pointer difference. Conversions between normalised, plain and text values go through
 * the slider's own definition, and the bypass, which has none, is treated as a two-state 0 or 1.
 */
#include "vst3plugin/Parameters.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "shell/ParameterMapping.h"
#include "shell/TextLimits.h"
#include "vst3plugin/Text.h"

namespace vst3params {
namespace {

using Steinberg::Vst::ParameterInfo;

// A step count of one gives the host two settings, 0 and 1; zero means continuous.
constexpr int32 kToggleSteps = 1;
constexpr int32 kContinuous = 0;
// A two-state parameter's plain values and the point between them.
constexpr double kOff = 0;
constexpr double kOn = 1;
constexpr double kToggleMidpoint = 0.5;

constexpr char kBypassTitle[] = "Bypass";
// The texts of the two-state parameters that have their own, by plain value.
constexpr std::size_t kTwoStates = 2;
constexpr const char* kBypassTexts[kTwoStates] = {"Off", "On"};
// The speed as a list: its slider's two settings, in order.
constexpr const char* kSpeedTexts[kTwoStates] = {"33 1/3", "45"};
// ParseValueText turns a list position straight into a normalised value, so plain 0 must be the 33
// 1/3 setting and plain 1 the 45 one.
static_assert(kSpeed33Rpm == 0 && kSpeed45Rpm == 1, "the speed's plain values are its list positions");
// The VST 2.4 plug-in's parameters carry no unit.
constexpr char kNoUnits[] = "";

constexpr Parameter SliderParameter(SliderNumber number, int32 stepCount, int32 flags) {
    return {static_cast<ParamID>(number), &SliderOf(number), stepCount, flags};
}

// Table order is the index order the host sees through At and IndexOf: the speed is index 0 and
// the bypass, last, is kCount - 1.
const std::array<Parameter, kCount> kParameters = {{
    SliderParameter(kSpeedSlider, kToggleSteps, ParameterInfo::kCanAutomate | ParameterInfo::kIsList),
    SliderParameter(kFlutterLinkSlider, kToggleSteps, ParameterInfo::kCanAutomate),
    SliderParameter(kFlutterDepthSlider, kContinuous, ParameterInfo::kCanAutomate),
    SliderParameter(kNoiseVolumeSlider, kContinuous, ParameterInfo::kCanAutomate),
    SliderParameter(kGateSlider, kToggleSteps, ParameterInfo::kCanAutomate),
    {kBypassId, nullptr, kToggleSteps, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass},
}};

bool IsSpeed(const Parameter& parameter) { return parameter.id == static_cast<ParamID>(kSpeedSlider); }

// NaN fails every comparison, so std::clamp could not place it; it is mapped to 0 first.
double Clamped(double normalized) { return std::isnan(normalized) ? 0.0 : std::clamp(normalized, 0.0, 1.0); }

// Whole-text number, surrounding blanks allowed.
bool ParseNumber(const std::string& text, double& value) {
    const char* const begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno only on failure, so a stale ERANGE left from an earlier call would
    // otherwise reject a good number.
    errno = 0;
    const double parsed = std::strtod(begin, &end);
    // Rejects text with no number at all, out-of-range values, and inf or nan, which strtod
    // accepts as words.
    if (end == begin || errno == ERANGE || !std::isfinite(parsed)) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything but trailing blanks, as in "3x", makes the whole text fail rather than parsing its
    // prefix.
    if (*end != '\0') return false;
    value = parsed;
    return true;
}

}  // namespace

const Parameter* At(int32 index) {
    return index >= 0 && index < kCount ? &kParameters[static_cast<std::size_t>(index)] : nullptr;
}

const Parameter* Find(ParamID id) {
    for (const Parameter& parameter : kParameters)
        if (parameter.id == id) return &parameter;
    return nullptr;
}

const Parameter* ForVst2Index(std::int32_t parameterIndex) {
    for (const Parameter& parameter : kParameters)
        if (parameter.slider != nullptr && parameter.slider->parameter == parameterIndex) return &parameter;
    return nullptr;
}

// Only meaningful for references into kParameters, which is what every lookup above hands out.
int32 IndexOf(const Parameter& parameter) { return static_cast<int32>(&parameter - kParameters.data()); }

double DefaultNormalized(const Parameter& parameter) {
    if (parameter.slider == nullptr) return kOff;
    const SliderDefinition& slider = *parameter.slider;
    // Maps the factory value linearly onto 0..1: a slider from 0 to 10 with factory value 5 starts
    // at 0.5.
    return (slider.factoryValue - slider.minimum) / (slider.maximum - slider.minimum);
}

double ToPlain(const Parameter& parameter, double normalized) {
    const double x = Clamped(normalized);
    // The bypass switches at the midpoint: 0.49 is off and 0.5 is on.
    if (parameter.slider == nullptr) return x >= kToggleMidpoint ? kOn : kOff;
    const SliderDefinition& slider = *parameter.slider;
    return SteppedSliderValue(slider.minimum, slider.maximum, slider.step, x);
}

double ToNormalized(const Parameter& parameter, double plain) {
    if (parameter.slider == nullptr) return Clamped(plain);
    const SliderDefinition& slider = *parameter.slider;
    return Clamped((plain - slider.minimum) / (slider.maximum - slider.minimum));
}

std::string Title(const Parameter& parameter) {
    if (parameter.slider == nullptr) return kBypassTitle;
    // Cut as the VST 2.4 plug-in cuts it for its hosts.
    char name[kParamNameCapacity];
    CopyText(name, parameter.slider->hostName, sizeof name);
    return name;
}

std::string Units(const Parameter&) { return kNoUnits; }

std::string ValueText(const Parameter& parameter, double normalized) {
    const double plain = ToPlain(parameter, normalized);
    // ToPlain gives the bypass exactly kOff or kOn, so the exact comparison picks the right text.
    if (parameter.slider == nullptr) return kBypassTexts[plain == kOn ? 1 : 0];
    if (IsSpeed(parameter)) return kSpeedTexts[plain == kSpeed45Rpm ? 1 : 0];
    return SliderValueText(plain);
}

bool ParseValueText(const Parameter& parameter, const std::string& text, double& normalized) {
    // Only the bypass and the speed have named values; for other sliders the loop is skipped and
    // only a number is accepted.
    const char* const* names = parameter.slider == nullptr ? kBypassTexts : IsSpeed(parameter) ? kSpeedTexts : nullptr;
    for (std::size_t i = 0; names != nullptr && i < kTwoStates; ++i) {
        if (text == names[i]) {
            // A list position over the step count: with one step, "Off" or "33 1/3" give 0.0 and
            // "On" or "45" give 1.0.
            normalized = static_cast<double>(i) / parameter.stepCount;
            return true;
        }
    }
    double plain = 0;
    if (!ParseNumber(text, plain)) return false;
    // A typed number is a plain value and is clamped, so 200 on a slider running from 0 to 100
    // reads as 1.0.
    normalized = ToNormalized(parameter, plain);
    return true;
}

void Describe(const Parameter& parameter, ParameterInfo& info) {
    // Clearing the struct first leaves every field not set below zeroed.
    info = ParameterInfo{};
    info.id = parameter.id;
    CopyToUtf16(info.title, Title(parameter));
    CopyToUtf16(info.shortTitle, Title(parameter));
    CopyToUtf16(info.units, Units(parameter));
    info.stepCount = parameter.stepCount;
    info.defaultNormalizedValue = DefaultNormalized(parameter);
    info.unitId = Steinberg::Vst::kRootUnitId;
    info.flags = parameter.flags;
}

}  // namespace vst3params

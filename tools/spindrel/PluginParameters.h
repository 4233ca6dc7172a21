// The plug-in's five parameters as the tool drives them: the slider behind
// each, its range and step, the option that sets it, and how to land on an
// exact slider value through the host's 0..1 scale.
#pragma once

#include <string>
#include <vector>

#include "effect/Sliders.h"
#include "vst/vst_abi.h"

class HostedPlugin;

struct ParameterSlot {
    VstInt32 index;  // the host's parameter number
    const char* what;
    const char* option;  // the command-line option that sets it
    double minimum;
    double maximum;
    double step;
};

namespace parameters {
// Index, range and step come from the effect's own slider table.
constexpr ParameterSlot Slot(SliderNumber number, const char* what, const char* option) {
    const SliderDefinition& slider = SliderOf(number);
    return {slider.parameter, what, option, slider.minimum, slider.maximum, slider.step};
}
constexpr ParameterSlot kRpm = Slot(kSpeedSlider, "rpm", "--rpm 33|45");  // 0 is 33 1/3 rpm, 1 is 45 rpm
constexpr ParameterSlot kLink = Slot(kFlutterLinkSlider, "link", "--link on|off");
constexpr ParameterSlot kDepth = Slot(kFlutterDepthSlider, "depth", "--depth 0..1000");
constexpr ParameterSlot kNoise = Slot(kNoiseVolumeSlider, "noise", "--noise 0..10");
constexpr ParameterSlot kGate = Slot(kGateSlider, "gate", "--gate on|off");
constexpr ParameterSlot kAll[] = {kRpm, kLink, kDepth, kNoise, kGate};
}  // namespace parameters

struct ParameterSetting {
    ParameterSlot slot;
    double value;  // slider value, within the slot's range
};

// Sets each parameter, then reads its display text back; fails with a
// ToolError when the plug-in shows another value.
void ApplySettings(HostedPlugin& plugin, const std::vector<ParameterSetting>& settings);
// One parameter's value as the tool's options name it: "33 1/3", "on", "350.00".
std::string ShownValue(HostedPlugin& plugin, const ParameterSlot& slot);
// "rpm 33 1/3, link on, depth 350.00, noise 1.00, gate on", read from the plug-in.
std::string DescribeSettings(HostedPlugin& plugin);

// The plug-in's five parameters as the tool drives them: the slider behind
// each, its range and step, the option that sets it, and how to land on an
// exact slider value through the host's 0..1 scale.
#pragma once

#include <string>
#include <vector>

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
// slider 1: 0 is 33 1/3 rpm, 1 is 45 rpm
constexpr ParameterSlot kRpm{0, "rpm", "--rpm 33|45", 0, 1, 1};
constexpr ParameterSlot kLink{1, "link", "--link on|off", 0, 1, 1};             // slider 2
constexpr ParameterSlot kDepth{2, "depth", "--depth 0..1000", 0, 1000, 0.001};  // slider 4
constexpr ParameterSlot kNoise{3, "noise", "--noise 0..10", 0, 10, 0.001};      // slider 14
constexpr ParameterSlot kGate{4, "gate", "--gate on|off", 0, 1, 1};             // slider 15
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

#include "tools/spindrel/PluginParameters.h"

#include <cmath>
#include <cstdio>

#include "tools/host/HostedPlugin.h"
#include "tools/spindrel/ToolError.h"

namespace {

// Adding 0.0 turns -0 into 0, which the plug-in shows as "0.00".
double OnStep(const ParameterSlot& slot, double value) { return std::round(value / slot.step) * slot.step + 0.0; }

// The slider value behind the plug-in's normalised value.
double SliderValue(HostedPlugin& plugin, const ParameterSlot& slot) {
    const double value = slot.minimum + plugin.getParameter(slot.index) * (slot.maximum - slot.minimum);
    return OnStep(slot, value);
}

bool IsSwitch(const ParameterSlot& slot) {
    return slot.index == parameters::kLink.index || slot.index == parameters::kGate.index;
}

// The normalised value that the plug-in turns into exactly `value` (it rounds
// to the nearest step itself).
float Normalised(const ParameterSlot& slot, double value) {
    return static_cast<float>((OnStep(slot, value) - slot.minimum) / (slot.maximum - slot.minimum));
}

std::string DisplayText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

}  // namespace

void ApplySettings(HostedPlugin& plugin, const std::vector<ParameterSetting>& settings) {
    for (const ParameterSetting& setting : settings) {
        plugin.setParameter(setting.slot.index, Normalised(setting.slot, setting.value));
        const double value = OnStep(setting.slot, setting.value);
        const std::string wanted = DisplayText(value);
        const std::string shown = plugin.parameterDisplay(setting.slot.index);
        // The display has two decimals; the normalised value tells the finer steps apart.
        if (shown != wanted || std::fabs(SliderValue(plugin, setting.slot) - value) > setting.slot.step / 2)
            throw ToolError(std::string("the plug-in shows ") + setting.slot.what + " " + shown + " where " + wanted +
                            " was set");
    }
}

std::string ShownValue(HostedPlugin& plugin, const ParameterSlot& slot) {
    const bool high = SliderValue(plugin, slot) > 0.5;
    if (slot.index == parameters::kRpm.index) return high ? "45" : "33 1/3";
    if (IsSwitch(slot)) return high ? "on" : "off";
    return plugin.parameterDisplay(slot.index);
}

std::string DescribeSettings(HostedPlugin& plugin) {
    std::string text;
    for (const ParameterSlot& slot : parameters::kAll)
        text += (text.empty() ? "" : ", ") + std::string(slot.what) + " " + ShownValue(plugin, slot);
    return text;
}

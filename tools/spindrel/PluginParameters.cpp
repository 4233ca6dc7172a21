#include "tools/spindrel/PluginParameters.h"

#include <cmath>
#include <cstdio>

#include "tools/host/HostedPlugin.h"
#include "tools/spindrel/ToolError.h"

namespace {

double OnStep(const ParameterSlot& slot, double value) { return std::round(value / slot.step) * slot.step; }

// The slider value behind the plug-in's normalised value.
double SliderValue(HostedPlugin& plugin, const ParameterSlot& slot) {
    const double value = slot.minimum + plugin.getParameter(slot.index) * (slot.maximum - slot.minimum);
    return OnStep(slot, value);
}

std::string OnOff(double value) { return value > 0.5 ? "on" : "off"; }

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

std::string DescribeSettings(HostedPlugin& plugin) {
    using namespace parameters;
    return std::string("rpm ") + (SliderValue(plugin, kRpm) > 0.5 ? "45" : "33") + ", link " +
           OnOff(SliderValue(plugin, kLink)) + ", depth " + plugin.parameterDisplay(kDepth.index) + ", noise " +
           plugin.parameterDisplay(kNoise.index) + ", gate " + OnOff(SliderValue(plugin, kGate));
}

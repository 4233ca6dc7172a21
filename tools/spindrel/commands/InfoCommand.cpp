// spindrel info: what the plug-in binary tells a host about itself.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/spindrel/Commands.h"
#include "tools/spindrel/PluginParameters.h"
#include "tools/spindrel/PluginSession.h"

namespace {

constexpr float kSampleRate = 44100;
constexpr int kBlock = 512;
// Some plug-ins report their latency only once processing runs.
constexpr int kBlocksToSettle = 4;

std::string FlagNames(VstInt32 flags) {
    static const struct {
        VstInt32 bit;
        const char* name;
    } kNames[] = {{effFlagsHasEditor, "editor"},
                  {effFlagsCanReplacing, "replacing"},
                  {effFlagsProgramChunks, "program chunks"},
                  {effFlagsIsSynth, "synth"},
                  {effFlagsNoSoundInStop, "no sound in stop"},
                  {effFlagsCanDoubleReplacing, "double replacing"}};
    std::string names;
    for (const auto& flag : kNames)
        if (flags & flag.bit) names += (names.empty() ? "" : ", ") + std::string(flag.name);
    return names;
}

// The four characters of an identifier, when they are printable.
std::string FourCharacters(VstInt32 id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((id >> shift) & 0xff);
        if (c < 32 || c > 126) return "";
        text += c;
    }
    return " '" + text + "'";
}

// Silence through the plug-in until it reports a latency; answers it and the
// block in which it came (0: none came).
std::pair<VstInt32, int> LatencyOnceRunning(HostedPlugin& plugin) {
    std::vector<float> left(kBlock), right(kBlock);
    for (int block = 1; block <= kBlocksToSettle; ++block) {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        plugin.processStereo(left, right);
        if (plugin.effect()->initialDelay != 0) return {plugin.effect()->initialDelay, block};
    }
    return {0, 0};
}

// The tool's own slot for a host parameter number, or null.
const ParameterSlot* SlotOf(VstInt32 index) {
    for (const ParameterSlot& slot : parameters::kAll)
        if (slot.index == index) return &slot;
    return nullptr;
}

}  // namespace

int RunInfo(const CommonOptions& common) {
    PluginSession session(common.plugin);
    HostedPlugin& plugin = session.plugin();
    const AEffect& effect = *plugin.effect();
    const VstInt32 delayAtLoad = effect.initialDelay;

    std::printf("plug-in        %s\n", session.path().c_str());
    std::printf("effect name    %s\n", plugin.text(effGetEffectName).c_str());
    std::printf("product        %s\n", plugin.text(effGetProductString).c_str());
    std::printf("vendor         %s (version %ld)\n", plugin.text(effGetVendorString).c_str(),
                static_cast<long>(plugin.dispatch(effGetVendorVersion)));
    std::printf("unique id      %d%s\n", effect.uniqueID, FourCharacters(effect.uniqueID).c_str());
    std::printf("version        %d\n", effect.version);
    std::printf("programs       %d\n", effect.numPrograms);
    std::printf("parameters     %d\n", effect.numParams);
    std::printf("inputs         %d\n", effect.numInputs);
    std::printf("outputs        %d\n", effect.numOutputs);
    std::printf("flags          %d (%s)\n", effect.flags, FlagNames(effect.flags).c_str());

    plugin.start(kSampleRate, kBlock);
    std::printf("program name   %s\n", plugin.text(effGetProgramName).c_str());
    // The host's names and numbers beside this tool's: what a DAW shows and
    // the option that sets the same parameter here.
    std::printf("parameter      host name        host shows  value   set with\n");
    for (VstInt32 i = 0; i < effect.numParams; ++i) {
        const ParameterSlot* slot = SlotOf(i);
        const std::string label = plugin.parameterLabel(i);
        const std::string shows = plugin.parameterDisplay(i) + (label.empty() ? "" : " " + label);
        std::printf("  %-12d %-16s %-11s %-7s %s\n", i, plugin.parameterName(i).c_str(), shows.c_str(),
                    slot ? ShownValue(plugin, *slot).c_str() : "", slot ? slot->option : "-");
    }
    const auto [latency, block] = LatencyOnceRunning(plugin);
    if (block && latency == delayAtLoad)
        std::printf("initial delay  %d samples (reported at load)\n", latency);
    else if (block)
        std::printf("initial delay  %d samples (%d at load; reported during processing block %d)\n", latency,
                    delayAtLoad, block);
    else
        std::printf("initial delay  %d samples (none reported in %d blocks)\n", delayAtLoad, kBlocksToSettle);
    plugin.suspend();
    return 0;
}

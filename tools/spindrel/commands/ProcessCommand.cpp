// spindrel process IN OUT [options]: renders an audio file through the plug-in.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/spindrel/Arguments.h"
#include "tools/spindrel/AudioFormat.h"
#include "tools/spindrel/CommandRegistry.h"
#include "tools/spindrel/FileRender.h"
#include "tools/spindrel/Interrupt.h"
#include "tools/spindrel/PluginSession.h"

namespace {

constexpr const char* kSynopsis = "IN OUT [options]";

// "on" is slider value 1, "off" 0.
std::optional<double> Switch(const Arguments& arguments, const char* name) {
    const std::optional<std::size_t> word = arguments.choice(name, {"on", "off"});
    if (!word) return std::nullopt;
    return *word == 0 ? 1.0 : 0.0;
}

std::vector<ParameterSetting> SettingsFrom(const Arguments& arguments) {
    using namespace parameters;
    std::vector<ParameterSetting> settings;
    if (const auto rpm = arguments.choice("rpm", {"33", "45"})) settings.push_back({kRpm, double(*rpm)});
    if (const auto link = Switch(arguments, "link")) settings.push_back({kLink, *link});
    if (const auto depth = arguments.number("depth", kDepth.minimum, kDepth.maximum))
        settings.push_back({kDepth, *depth});
    if (const auto noise = arguments.number("noise", kNoise.minimum, kNoise.maximum))
        settings.push_back({kNoise, *noise});
    if (const auto gate = Switch(arguments, "gate")) settings.push_back({kGate, *gate});
    return settings;
}

int RunProcess(const std::vector<std::string>& words) {
    const Arguments arguments(words, {{"rpm", true},
                                      {"depth", true},
                                      {"noise", true},
                                      {"gate", true},
                                      {"link", true},
                                      {"block", true},
                                      {"compensate", false},
                                      {"plugin", true}});
    arguments.expectPositionals(2, 2, kSynopsis);
    FileRenderJob job;
    job.input = arguments.positionals()[0];
    job.output = arguments.positionals()[1];
    job.pluginPath = PluginPathOption(arguments);
    job.settings = SettingsFrom(arguments);
    job.blockSize = static_cast<int>(arguments.integer("block", 1, 8192).value_or(512));
    job.compensate = arguments.has("compensate");

    CatchInterrupt();
    const FileRenderReport report = RenderFile(job);
    if (report.inputChannels > 2)
        std::fprintf(stderr, "spindrel process: %s has %d channels; used the first two\n", job.input.c_str(),
                     report.inputChannels);
    std::string summary = job.output + ": " + std::to_string(report.frames) + " frames, " +
                          std::to_string(report.sampleRate) + " Hz stereo, " + FormatName(report.outputFormat) + "; " +
                          report.settings;
    if (job.compensate) summary += "; latency " + std::to_string(report.latencyRemoved) + " removed";
    std::puts(summary.c_str());
    return 0;
}

const CommandRegistration registration({
    "process",
    kSynopsis,
    "render an audio file through the plug-in",
    "OUT is stereo at IN's sample rate, in IN's file format where that can be written\n"
    "(WAV float otherwise). A mono IN feeds both channels; of more channels the first two\n"
    "are used. Options left out keep the plug-in's defaults.\n"
    "  --rpm 33|45        platter speed (default 33)\n"
    "  --depth D          flutter depth, 0 to 1000 samples per unit, steps of 0.001 (default 350)\n"
    "  --noise G          surface-noise gain, 0 to 10, steps of 0.001 (default 1)\n"
    "  --gate on|off      fade the noise out while the input is silent (default on)\n"
    "  --link on|off      one flutter curve for both channels (default on)\n"
    "  --block N          frames per processing call, 1 to 8192 (default 512)\n"
    "  --compensate       remove the plug-in's latency and render its tail, so OUT has IN's\n"
    "                     length and lines up with it\n"
    "  --plugin PATH      the plug-in binary (default: the spindrel plug-in beside this program)",
    &RunProcess,
});

}  // namespace

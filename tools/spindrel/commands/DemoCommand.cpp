// spindrel demo [DIR]: a built-in clip, dry and through the plug-in at both
// speeds, with a summary line per file.
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/spindrel/Arguments.h"
#include "tools/spindrel/AudioWriter.h"
#include "tools/spindrel/CommandRegistry.h"
#include "tools/spindrel/DemoClip.h"
#include "tools/spindrel/FileRender.h"
#include "tools/spindrel/Interrupt.h"
#include "tools/spindrel/PendingFile.h"
#include "tools/spindrel/PluginSession.h"
#include "tools/spindrel/SignalSummary.h"
#include "tools/spindrel/ToolError.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDemoFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

void WriteClip(const StereoClip& clip, const std::string& path) {
    PendingFile pending(path);
    AudioWriter writer(pending.temporaryPath(), clip.sampleRate, kDemoFormat);
    writer.write(clip.left.data(), clip.right.data(), static_cast<int>(clip.left.size()));
    writer.close();
    pending.commit();
}

void PrintSummary(const fs::path& path) {
    std::printf("%-24s %s\n", path.filename().string().c_str(), Describe(Summarise(path.string())).c_str());
}

int RunDemo(const std::vector<std::string>& words) {
    const Arguments arguments(words, {{"plugin", true}});
    arguments.expectPositionals(0, 1, "[DIR]");
    const fs::path folder = arguments.positionals().empty() ? fs::path("out") : fs::path(arguments.positionals()[0]);
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder)) throw ToolError("cannot create the folder " + folder.string());
    CatchInterrupt();

    const fs::path dry = folder / "demo-dry.wav";
    WriteClip(SynthesiseDemoClip(), dry.string());
    PrintSummary(dry);

    const struct {
        const char* file;
        double rpm;  // slider value: 0 is 33 1/3, 1 is 45
    } kSpeeds[] = {{"demo-33rpm.wav", 0}, {"demo-45rpm.wav", 1}};
    for (const auto& speed : kSpeeds) {
        FileRenderJob job;
        job.input = dry.string();
        job.output = (folder / speed.file).string();
        job.pluginPath = PluginPathOption(arguments);
        job.settings = {{parameters::kRpm, speed.rpm}};
        job.compensate = true;  // so every file lines up with the dry one
        RenderFile(job);
        PrintSummary(job.output);
    }
    return 0;
}

const CommandRegistration registration({
    "demo",
    "[DIR] [--plugin PATH]",
    "render a built-in clip dry and through the plug-in at 33 and 45 rpm",
    "Writes DIR/demo-dry.wav, DIR/demo-33rpm.wav and DIR/demo-45rpm.wav (DIR: out/ unless\n"
    "given; made if missing): 44.1 kHz stereo, 16-bit WAV, all the same length and aligned.\n"
    "The clip ends in 6.5 seconds of silence, in which the plug-in's noise gate closes.\n"
    "  --plugin PATH      the plug-in binary (default: the spindrel plug-in beside this program)",
    &RunDemo,
});

}  // namespace

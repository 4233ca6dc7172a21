// spindrel demo [DIR]: a built-in clip, dry and through the plug-in at both
// speeds, with a summary line per file.
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/spindrel/AudioWriter.h"
#include "tools/spindrel/Commands.h"
#include "tools/spindrel/DemoClip.h"
#include "tools/spindrel/PendingFile.h"
#include "tools/spindrel/SignalSummary.h"
#include "tools/spindrel/ToolError.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDemoFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

void WriteClip(const StereoClip& clip, const std::string& path) {
    // The clip is written to the pending file's write path and committed only after the writer has
    // closed it.
    PendingFile pending(path);
    AudioWriter writer(pending.writePath(), clip.sampleRate, kDemoFormat);
    writer.write(clip.left.data(), clip.right.data(), static_cast<int>(clip.left.size()));
    writer.close();
    pending.commit();
}

void PrintSummary(const CommonOptions& common, const fs::path& path) {
    if (common.quiet) return;
    // Summarise rereads the file just written, so the line describes what is on disk.
    std::printf("%-24s %s\n", path.filename().string().c_str(), Describe(Summarise(path.string())).c_str());
}

}  // namespace

// Writes the dry clip, then one rendered file per speed into the folder, printing a summary after
// each. Failures are thrown as ToolError.
int RunDemo(const DemoOptions& options, const CommonOptions& common) {
    const fs::path folder(options.folder);
    std::error_code error;
    // The error code is ignored; the directory check below covers both a failed creation and a
    // path that names a file.
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder)) throw ToolError("cannot create the folder " + folder.string());

    const fs::path dry = folder / "demo-dry.wav";
    WriteClip(SynthesiseDemoClip(), dry.string());
    PrintSummary(common, dry);

    const struct {
        const char* file;
        double rpm;  // slider value: 0 is 33 1/3, 1 is 45
    } kSpeeds[] = {{"demo-33rpm.wav", 0}, {"demo-45rpm.wav", 1}};
    for (const auto& speed : kSpeeds) {
        FileRenderJob job;
        job.input = dry.string();
        job.output = (folder / speed.file).string();
        job.pluginPath = common.plugin;
        job.settings = {{parameters::kRpm, speed.rpm}};
        job.compensate = true;  // so every file lines up with the dry one
        job.progress = false;
        // Each speed renders the dry file written above, so that file must be on disk before this
        // loop runs.
        const FileRenderReport report = RenderFile(job);
        Note(common, "demo",
             speed.file + std::string(": noise seed ") + std::to_string(job.seed) + ", " + report.settings);
        PrintSummary(common, job.output);
    }
    return 0;
}

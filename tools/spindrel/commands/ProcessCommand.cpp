// spindrel process IN OUT: renders an audio file through the plug-in.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/spindrel/AudioFormat.h"
#include "tools/spindrel/Commands.h"
#include "tools/spindrel/ToolError.h"

namespace {

constexpr const char* kCommand = "process";

std::string Decimal(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void NoteWhatWasDone(const CommonOptions& common, const FileRenderJob& job, const FileRenderReport& report) {
    // Seconds at the input's rate: 441000 frames at 44100 Hz give 10.00 s.
    const double audioSeconds = double(report.framesRead) / report.sampleRate;
    Note(common, kCommand, "plug-in " + report.pluginPath);
    Note(common, kCommand,
         "IN " + job.input + ": " + FormatName(report.inputFormat) + ", " + std::to_string(report.sampleRate) +
             " Hz, " + std::to_string(report.inputChannels) + " ch, " + std::to_string(report.framesRead) +
             " frames (" + Decimal(audioSeconds, 2) + " s)");
    Note(common, kCommand,
         "OUT " + job.output + ": " + FormatName(report.output.format) + ", " + report.output.why +
             (report.streamed ? ", written as a stream" : ""));
    // The seed is named only when the plug-in accepted the vendor request.
    Note(common, kCommand,
         (report.seeded ? "noise seed " + std::to_string(job.seed) : "the plug-in took no noise seed") + ", block " +
             std::to_string(job.blockSize) + " frames");
    // Skipped when the render took no measurable time, which also keeps the real-time ratio from
    // dividing by zero.
    if (report.seconds > 0)
        Note(common, kCommand,
             Decimal(audioSeconds, 2) + " s of audio in " + Decimal(report.seconds, 2) + " s (" +
                 Decimal(audioSeconds / report.seconds, 0) + "x real time)");
}

void WarnAboutTheInput(const FileRenderJob& job, const FileRenderReport& report) {
    if (report.inputChannels > 2)
        Warn(kCommand, job.input + " has " + std::to_string(report.inputChannels) + " channels; used the first two");
    // A read error takes precedence over the short-header warning, since a failed read also stops
    // short of the promised length.
    if (!report.readError.empty())
        Warn(kCommand, job.input + " could not be read past frame " + std::to_string(report.framesRead) + ": " +
                           report.readError);
    else if (report.framesPromised > report.framesRead)
        Warn(kCommand, job.input + " ends after " + std::to_string(report.framesRead) +
                           " frames, but its header promises " + std::to_string(report.framesPromised) +
                           " (a cut-short file?)");
    if (report.clippedSamples > 0) {
        std::string text = std::to_string(report.clippedSamples) + " samples clipped at full scale";
        // The input is blamed only when it already exceeds full scale: a peak of 1.5 shows as +3.5
        // dBFS.
        if (report.inputPeak > 1.0f)
            text += " (IN peaks at +" + Decimal(20 * std::log10(report.inputPeak), 1) + " dBFS; lower it)";
        Warn(kCommand, text);
    }
}

}  // namespace

// Resolves OUT from the argument or from -o, never both, then renders. It notes what was done and
// warns about the input before printing one summary line.
int RunProcess(const ProcessOptions& options, const CommonOptions& common) {
    FileRenderJob job = options.job;
    // Giving OUT both ways is a usage error, not a case where one silently wins.
    if (!options.output.empty() && !options.outputOption.empty())
        throw UsageError("OUT given twice: as an argument and with -o");
    job.output = options.output.empty() ? options.outputOption : options.output;
    if (job.input.empty() || job.output.empty())
        throw UsageError("missing arguments: expected IN OUT or IN -o OUT (see spindrel process --help)");
    job.pluginPath = common.plugin;
    // Quiet also hides the progress bar.
    job.progress = !common.quiet;

    const FileRenderReport report = RenderFile(job);
    NoteWhatWasDone(common, job, report);
    WarnAboutTheInput(job, report);
    // The warnings above are issued whatever quiet says, since Warn is not given the options; only
    // the summary is skipped.
    if (common.quiet) return 0;
    std::string summary = job.output + ": " + std::to_string(report.frames) + " frames, " +
                          std::to_string(report.sampleRate) + " Hz stereo, " + FormatName(report.output.format) + "; " +
                          report.settings;
    // The removed latency is shown only when compensation was asked for.
    if (job.compensate) summary += "; latency " + std::to_string(report.latencyRemoved) + " removed";
    // OUT may be /dev/stdout: a streamed render leaves stdout to the audio.
    std::fprintf(report.streamed ? stderr : stdout, "%s\n", summary.c_str());
    return 0;
}

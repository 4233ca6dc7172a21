/*
 * Runs one render from start to end: it refuses IN = OUT, opens the input and picks the output
 * format from it, loads the plug-in, applies the seed and settings, then opens the output through
 * a PendingFile and renders block by block. Any throw before commit leaves the PendingFile
 * destructor to remove the temporary file. The report gathers what the input, the writer and the
 * render saw, plus the wall time.
 */
#include "tools/spindrel/FileRender.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "tools/spindrel/AudioReader.h"
#include "tools/spindrel/AudioWriter.h"
#include "tools/spindrel/PendingFile.h"
#include "tools/spindrel/PluginSession.h"
#include "tools/spindrel/ProgressBar.h"
#include "tools/spindrel/Renderer.h"
#include "tools/spindrel/ToolError.h"

namespace fs = std::filesystem;

namespace {

// The output would replace the input before it has been read to its end.
void RefuseSameFile(const std::string& input, const std::string& output) {
    std::error_code error;
    // All three checks share one error_code, and a failing lookup makes the condition false, so a
    // missing OUT (the usual case) is never refused.
    if (fs::exists(output, error) && fs::exists(input, error) && fs::equivalent(input, output, error))
        throw UsageError("IN and OUT are the same file (" + output + "); write to another name");
}

// A FIFO takes only formats that need no going back to fill in a header.
std::unique_ptr<AudioWriter> OpenOutput(const PendingFile& pending, const std::string& output, int sampleRate,
                                        int format) {
    try {
        return std::make_unique<AudioWriter>(pending.writePath(), sampleRate, format, output);
    } catch (const ToolError& error) {
        // A regular file's failure passes on unchanged; only a stream gets the hint about formats.
        if (!pending.streams()) throw;
        throw ToolError(std::string(error.what()) + " (a pipe takes FLAC or AU: --format flac)");
    }
}

}  // namespace

FileRenderReport RenderFile(const FileRenderJob& job) {
    const auto start = std::chrono::steady_clock::now();
    RefuseSameFile(job.input, job.output);
    AudioReader input(job.input);
    FileRenderReport report;
    report.inputFormat = input.format();
    report.inputChannels = input.channels();
    report.sampleRate = input.sampleRate();
    report.output = ChooseOutputFormat({job.output, input.format(), input.sampleRate(), job.container, job.bits});

    PluginSession session(job.pluginPath);
    report.pluginPath = session.path();
    // setNoiseSeed answers whether the plug-in took the seed; without --seed a refusal is no
    // error, and the report notes that the plug-in kept its own.
    report.seeded = session.setNoiseSeed(job.seed);
    if (!report.seeded && job.seedGiven)
        throw ToolError("the plug-in " + session.path() + " takes no noise seed; leave --seed out");
    HostedPlugin& plugin = session.plugin();
    plugin.start(static_cast<float>(input.sampleRate()), job.blockSize);
    ApplySettings(plugin, job.settings);
    report.settings = DescribeSettings(plugin);

    // This comes only after the input, plug-in and settings have been checked, so a failure in any
    // of them creates no output.
    PendingFile pending(job.output, job.replaceReadOnly);
    report.streamed = pending.streams();
    const std::unique_ptr<AudioWriter> writer =
        OpenOutput(pending, job.output, input.sampleRate(), report.output.format);
    AudioWriter& output = *writer;
    ProgressBar progress(input.frames(), job.progress && WantsProgressBar(input.frames(), input.sampleRate()));
    const RenderResult result = Render(plugin, input, output, {job.blockSize, job.compensate}, progress);
    // The writer is closed before commit so that the renamed file is complete.
    output.close();
    pending.commit();
    plugin.suspend();

    report.framesRead = result.framesRead;
    report.framesPromised = input.promisedFrames();
    report.readError = input.error();
    report.inputPeak = input.peak();
    report.frames = result.framesWritten;
    report.clippedSamples = output.clippedSamples();
    report.latencyRemoved = result.latency;
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

#include "tools/spindrel/FileRender.h"

#include "tools/spindrel/AudioFormat.h"
#include "tools/spindrel/AudioReader.h"
#include "tools/spindrel/AudioWriter.h"
#include "tools/spindrel/PendingFile.h"
#include "tools/spindrel/PluginSession.h"
#include "tools/spindrel/ProgressBar.h"
#include "tools/spindrel/Renderer.h"

FileRenderReport RenderFile(const FileRenderJob& job) {
    AudioReader input(job.input);
    PluginSession session(job.pluginPath);
    HostedPlugin& plugin = session.plugin();
    plugin.start(static_cast<float>(input.sampleRate()), job.blockSize);
    ApplySettings(plugin, job.settings);

    FileRenderReport report;
    report.inputChannels = input.channels();
    report.sampleRate = input.sampleRate();
    report.outputFormat = StereoOutputFormat(input.format(), input.sampleRate());
    report.settings = DescribeSettings(plugin);

    PendingFile pending(job.output);
    AudioWriter output(pending.temporaryPath(), input.sampleRate(), report.outputFormat);
    ProgressBar progress(input.frames(), WantsProgressBar(input.frames(), input.sampleRate()));
    const RenderResult result = Render(plugin, input, output, {job.blockSize, job.compensate}, progress);
    output.close();
    pending.commit();

    plugin.suspend();
    report.frames = result.framesWritten;
    report.latencyRemoved = result.latency;
    return report;
}

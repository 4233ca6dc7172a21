/*
 * Pumps the input through the plug-in a block at a time. Each processed block goes to the
 * LatencyCompensator, which writes to the sink and counts what it emitted, and the progress bar
 * follows that count. Once the input runs dry, the loop keeps feeding zeroed blocks while
 * compensation is on, until the compensator needs no more frames.
 */
#include "tools/spindrel/Renderer.h"

#include <algorithm>
#include <vector>

#include "tools/host/HostedPlugin.h"
#include "tools/spindrel/AudioReader.h"
#include "tools/spindrel/LatencyCompensator.h"
#include "tools/spindrel/ProgressBar.h"
#include "tools/spindrel/ToolPlatform.h"

RenderResult Render(HostedPlugin& plugin, AudioReader& input, StereoSink& output, const RenderOptions& options,
                    ProgressBar& progress) {
    const int block = options.blockSize;
    std::vector<float> inLeft(block), inRight(block), outLeft(block), outRight(block);
    float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    LatencyCompensator compensator(options.compensate, block);
    std::int64_t framesRead = 0;
    bool inputEnded = false;
    for (;;) {
        StopIfAsked();
        // After the end of input no further reads are made, so frames stays 0 and every later pass
        // takes the tail branch.
        int frames = inputEnded ? 0 : input.read(inLeft.data(), inRight.data(), block);
        framesRead += frames;
        if (frames == 0) {
            if (!inputEnded) {
                inputEnded = true;
                std::fill(inLeft.begin(), inLeft.end(), 0.0f);
                std::fill(inRight.begin(), inRight.end(), 0.0f);
            }
            // The tail: silence in until the delayed output has caught up with the input.
            if (!options.compensate || framesRead == 0) break;
            // Until the compensator has settled on a latency, a full block of silence goes in each
            // pass. After that, only what it still needs goes in: with block 512, a need of 700
            // gives a 512-frame pass.
            const std::int64_t needed = compensator.settled() ? compensator.framesStillNeeded(framesRead) : block;
            if (needed <= 0) break;
            frames = static_cast<int>(std::min<std::int64_t>(block, needed));
        }
        plugin.process(inputs, outputs, frames);
        compensator.take(outLeft.data(), outRight.data(), frames, plugin.effect()->initialDelay, framesRead, output);
        progress.update(compensator.emitted());
    }
    return {framesRead, compensator.emitted(), compensator.latency()};
}

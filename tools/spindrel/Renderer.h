// The block loop: input file -> plug-in -> sink, one block at a time, with
// optional latency compensation (the tail is rendered with silence so the
// output keeps the input's length).
#pragma once

#include <cstdint>

class AudioReader;
class HostedPlugin;
class ProgressBar;
class StereoSink;

struct RenderOptions {
    int blockSize = 512;
    bool compensate = false;
};

struct RenderResult {
    std::int64_t framesRead = 0;
    std::int64_t framesWritten = 0;
    int latency = 0;  // frames removed from the start of the output
};

// The plug-in must be started (sample rate, block size, resume). Fails with a
// ToolError when writing fails, Interrupted when a stop signal came.
RenderResult Render(HostedPlugin& plugin, AudioReader& input, StereoSink& output, const RenderOptions& options,
                    ProgressBar& progress);

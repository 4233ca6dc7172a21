// One audio file through the plug-in into another: the whole job behind
// `spindrel process`, also used by the demo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/spindrel/AudioFormat.h"
#include "tools/spindrel/PluginParameters.h"

// The plug-in's own first seed, so that a render without --seed sounds as
// the plug-in does when a host loads it once.
constexpr std::uint32_t kDefaultSeed = 1;

struct FileRenderJob {
    std::string input;
    std::string output;
    std::string pluginPath;                  // empty: the default plug-in
    std::vector<ParameterSetting> settings;  // parameters left out keep the plug-in's defaults
    int blockSize = 512;
    bool compensate = false;
    std::uint32_t seed = kDefaultSeed;
    bool seedGiven = false;  // then a plug-in that takes no seed is an error
    std::string container;   // --format, empty for none
    std::string bits;        // --bits, empty for none
    bool replaceReadOnly = false;
    bool progress = true;  // a bar on a terminal for long jobs
};

struct FileRenderReport {
    std::string pluginPath;
    int inputFormat = 0;
    int inputChannels = 0;
    int sampleRate = 0;
    std::int64_t framesRead = 0;
    std::int64_t framesPromised = 0;  // by IN's header; more than read when cut short
    std::string readError;            // why IN ended early, or empty
    float inputPeak = 0;
    FormatChoice output;
    bool streamed = false;    // into a FIFO or a device
    bool seeded = false;      // false: the plug-in took no seed and kept its own
    std::int64_t frames = 0;  // written
    std::int64_t clippedSamples = 0;
    int latencyRemoved = 0;
    std::string settings;  // as the plug-in shows them
    double seconds = 0;    // the time the render took
};

// Checks the command line's wishes, the input, the plug-in and the settings
// before the output is created; a regular output file appears only when
// complete. Fails with a ToolError (a UsageError for IN = OUT or a format
// that can't be), or Interrupted.
FileRenderReport RenderFile(const FileRenderJob& job);

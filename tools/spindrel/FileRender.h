// One audio file through the plug-in into another: the whole job behind
// `spindrel process`, also used by the demo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/spindrel/PluginParameters.h"

struct FileRenderJob {
    std::string input;
    std::string output;
    std::string pluginPath;
    std::vector<ParameterSetting> settings;  // parameters left out keep the plug-in's defaults
    int blockSize = 512;
    bool compensate = false;
};

struct FileRenderReport {
    int inputChannels = 0;
    int sampleRate = 0;
    int outputFormat = 0;
    std::int64_t frames = 0;  // written
    int latencyRemoved = 0;
    std::string settings;  // as the plug-in shows them
};

// Checks the input, the plug-in and the settings before the output is
// created; the output appears only when complete. Fails with a ToolError.
FileRenderReport RenderFile(const FileRenderJob& job);

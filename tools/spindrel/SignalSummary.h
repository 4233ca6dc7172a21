// Peak, RMS and duration of an audio file, as the demo reports them.
#pragma once

#include <cstdint>
#include <string>

struct SignalSummary {
    double peakDb = 0;  // dBFS over all channels; -inf for silence
    double rmsDb = 0;   // dBFS over all channels and frames
    double seconds = 0;
    std::int64_t frames = 0;
    int sampleRate = 0;
    int channels = 0;
};

// Fails with a ToolError when the file cannot be read.
SignalSummary Summarise(const std::string& path);
// "peak -3.0 dBFS, RMS -18.2 dBFS, 12.50 s (551250 frames, 44100 Hz, 2 ch)"
std::string Describe(const SignalSummary& summary);

/*
 * Reads an audio file through libsndfile as floats, 4096 frames at a time, and folds every sample
 * of every channel into one peak and one sum of squares. Summarise turns these into dBFS figures,
 * and Describe formats them as one line.
 */
#include "tools/spindrel/SignalSummary.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/spindrel/ToolError.h"

namespace {

// An amplitude of 0 gives -inf, which is how silence shows.
double Decibels(double amplitude) { return 20 * std::log10(amplitude); }

}  // namespace

SignalSummary Summarise(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw ToolError("cannot read " + path + ": " + sf_strerror(nullptr));
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    double peak = 0, squares = 0;
    std::int64_t frames = 0;
    for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0; frames += got)
        for (sf_count_t i = 0; i < got * info.channels; ++i) {
            peak = std::max(peak, double(std::fabs(block[i])));
            squares += double(block[i]) * block[i];
        }
    sf_close(file);

    SignalSummary summary;
    summary.frames = frames;
    summary.sampleRate = info.samplerate;
    summary.channels = info.channels;
    summary.seconds = info.samplerate > 0 ? double(frames) / info.samplerate : 0;
    summary.peakDb = Decibels(peak);
    // The mean is taken over samples of all channels: two stereo frames of 0.5 give 1.0 / 4, whose
    // root 0.5 is about -6.0 dBFS. An empty file gives -inf.
    summary.rmsDb = frames > 0 ? Decibels(std::sqrt(squares / (double(frames) * info.channels))) : Decibels(0);
    return summary;
}

std::string Describe(const SignalSummary& summary) {
    char line[160];
    std::snprintf(line, sizeof line, "peak %.1f dBFS, RMS %.1f dBFS, %.2f s (%lld frames, %d Hz, %d ch)",
                  summary.peakDb, summary.rmsDb, summary.seconds, static_cast<long long>(summary.frames),
                  summary.sampleRate, summary.channels);
    return line;
}

// The programme material the benchmarks play: two detuned tones with a slow
// swell, loud enough to keep the gate open.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

inline std::vector<double> BenchSignal(std::size_t frames, double scale, double phase) {
    std::vector<double> signal(frames);
    for (std::size_t i = 0; i < frames; ++i)
        signal[i] = scale * (0.5 * std::sin(i * 0.0314 + phase) + 0.3 * std::sin(i * 0.00731)) *
                    (0.75 + 0.25 * std::sin(i * 0.0001));
    return signal;
}

// Frames played before timing starts: past the point (250001 frames) where
// the flutter history has touched every page it will ever use.
constexpr std::size_t kWarmUpFrames = 300000;

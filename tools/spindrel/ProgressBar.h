// A one-line progress bar on stderr, redrawn only when its percentage moves.
// An invisible bar does nothing, so callers never branch on it.
#pragma once

#include <cstdint>

class ProgressBar {
public:
    ProgressBar(std::int64_t total, bool visible);
    // Clears the line if the bar was drawn.
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(std::int64_t done);

private:
    std::int64_t total_;
    bool visible_;
    int shown_ = -1;  // percentage on screen
};

// Whether a job of that many frames deserves a bar: only long ones, and only
// when stderr is a terminal.
bool WantsProgressBar(std::int64_t frames, int sampleRate);

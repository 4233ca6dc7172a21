// A one-line progress bar on stderr: the bar, the percentage, the time spent
// and the time still to go, fitted to the terminal's width and redrawn when
// the percentage or the second changes. An invisible bar does nothing, so
// callers never branch on it.
#pragma once

#include <chrono>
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
    using Clock = std::chrono::steady_clock;

    std::int64_t total_;
    bool visible_;
    int columns_;
    Clock::time_point start_;
    bool drawn_ = false;
    int shownPercent_ = -1;
    std::int64_t shownSecond_ = -1;
};

// Whether a job of that many frames deserves a bar: only long ones, and only
// when stderr is a terminal.
bool WantsProgressBar(std::int64_t frames, int sampleRate);

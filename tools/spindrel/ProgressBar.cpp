#include "tools/spindrel/ProgressBar.h"

#include <cstdio>

#include "tools/spindrel/ToolPlatform.h"

namespace {

constexpr int kWidth = 40;
constexpr double kLongSeconds = 60;

}  // namespace

ProgressBar::ProgressBar(std::int64_t total, bool visible) : total_(total), visible_(visible && total > 0) {}

ProgressBar::~ProgressBar() {
    if (visible_ && shown_ >= 0) std::fprintf(stderr, "\r%*s\r", kWidth + 8, "");
}

void ProgressBar::update(std::int64_t done) {
    if (!visible_) return;
    const int percent = static_cast<int>(100 * (done < total_ ? done : total_) / total_);
    if (percent == shown_) return;
    shown_ = percent;
    char bar[kWidth + 1];
    const int filled = percent * kWidth / 100;
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
    std::fflush(stderr);
}

bool WantsProgressBar(std::int64_t frames, int sampleRate) {
    return frames >= kLongSeconds * sampleRate && IsTerminal(stderr);
}

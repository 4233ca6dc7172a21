#include "tools/spindrel/ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/spindrel/ToolPlatform.h"

namespace {

constexpr double kLongSeconds = 60;
constexpr int kUnknownColumns = 80;
// Left free at the line's end, where the terminal echoes "^C": a full line
// would wrap, and clearing it would leave a stray "C" behind.
constexpr int kSpareColumns = 3;
constexpr int kNarrowestBar = 5;

// "0:42", "12:05", "1:02:05".
std::string Duration(std::int64_t seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace

ProgressBar::ProgressBar(std::int64_t total, bool visible)
    : total_(total), visible_(visible && total > 0), columns_(0), start_(Clock::now()) {
    if (!visible_) return;
    const int columns = TerminalColumns(stderr);
    columns_ = columns > 0 ? columns : kUnknownColumns;
}

ProgressBar::~ProgressBar() {
    if (drawn_) std::fprintf(stderr, "\r%*s\r", columns_ - 1, "");
}

void ProgressBar::update(std::int64_t done) {
    if (!visible_) return;
    done = std::min(done, total_);
    const int percent = static_cast<int>(100 * done / total_);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    const std::int64_t second = static_cast<std::int64_t>(elapsed);
    if (percent == shownPercent_ && second == shownSecond_) return;
    shownPercent_ = percent;
    shownSecond_ = second;

    char percentText[8];
    std::snprintf(percentText, sizeof percentText, " %3d%%", percent);
    std::string text = percentText + (" " + Duration(second));
    // Blank where the estimate is not known yet or no longer needed, so the
    // bar keeps its width.
    const std::int64_t left = done > 0 ? static_cast<std::int64_t>(elapsed * (total_ - done) / done) : 0;
    const std::string eta = " ETA " + Duration(left);
    text += done > 0 && done < total_ ? eta : std::string(eta.size(), ' ');
    const int room = columns_ - kSpareColumns;
    std::string line;
    const int barWidth = room - static_cast<int>(text.size()) - 2;
    if (barWidth >= kNarrowestBar) {
        const int filled = static_cast<int>(static_cast<std::int64_t>(barWidth) * done / total_);
        line = "[" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "]" + text;
    } else {
        line = text.substr(0, static_cast<std::size_t>(std::max(0, room)));
    }
    // Padded to the last line's length, so nothing of a longer one remains.
    std::fprintf(stderr, "\r%-*s", std::max(0, room), line.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

bool WantsProgressBar(std::int64_t frames, int sampleRate) {
    return frames >= kLongSeconds * sampleRate && IsTerminal(stderr);
}

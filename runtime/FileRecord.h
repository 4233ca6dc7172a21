// One file channel: 32-bit float values, a position and a mode.
#pragma once

#include <cstdint>
#include <vector>

struct FileRecord {
    enum Mode : std::int32_t { kClosed = 0, kReading = 1, kWriting = 2 };

    std::int32_t position = 0;
    std::vector<float> values;
    std::int32_t mode = kClosed;
};

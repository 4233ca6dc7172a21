// The effect's own pseudo-random generator: the classic 15-bit linear
// congruential sequence, one per effect object, so instances neither share a
// stream nor race on one.
#pragma once

#include <cstdint>

class Random {
public:
    static constexpr int kMax = 32767;

    explicit Random(std::uint32_t seed) : state_(seed) {}

    // An integer from 0 to 32767.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 32767u);
    }

    // The first object in a process starts at 1, every later one elsewhere.
    static std::uint32_t NextSeed();

private:
    std::uint32_t state_;
};

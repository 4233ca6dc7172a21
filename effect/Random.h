// The effect's own pseudo-random generator: the classic 15-bit linear
// congruential sequence, one per effect object, so instances neither share a
// stream nor race on one.
#pragma once

#include <array>
#include <cstdint>

class Random {
public:
    static constexpr int kMax = 32767;
    // Most draws one audio frame takes (see SurfaceNoise.cpp).
    static constexpr int kMostDrawsPerFrame = 13;

    explicit Random(std::uint32_t seed) : state_(seed) {}

    // An integer from 0 to 32767.
    int Next() {
        state_ = state_ * kMultiplier + kIncrement;
        return Output(state_);
    }

    // The draw k + 1 steps ahead (k < kMostDrawsPerFrame), straight from
    // the present state by its own jump-ahead step, so a frame's draws do not
    // wait for one another; Skip(n) then consumes the first n.
    int Ahead(int k) const { return Output(kJumps[k].multiplier * state_ + kJumps[k].increment); }
    void Skip(int n) { state_ = kJumps[n - 1].multiplier * state_ + kJumps[n - 1].increment; }

    // The first object in a process starts at 1, every later one elsewhere.
    static std::uint32_t NextSeed();

private:
    static constexpr std::uint32_t kMultiplier = 214013u;
    static constexpr std::uint32_t kIncrement = 2531011u;

    static constexpr int Output(std::uint32_t state) { return static_cast<int>((state >> 16) & 32767u); }

    // k + 1 steps as one: state -> multiplier * state + increment (mod 2^32).
    struct Jump {
        std::uint32_t multiplier, increment;
    };
    static constexpr std::array<Jump, kMostDrawsPerFrame> kJumps = [] {
        std::array<Jump, kMostDrawsPerFrame> jumps{};
        Jump j{kMultiplier, kIncrement};
        for (auto& jump : jumps) {
            jump = j;
            j = {j.multiplier * kMultiplier, j.increment * kMultiplier + kIncrement};
        }
        return jumps;
    }();

    std::uint32_t state_;
};

// The bypassed sound: the input delayed by the effect's latency, so bypass
// never shifts the track against the others, with a short crossfade either
// way so switching never clicks. It runs on every block, bypassed or not,
// so the delayed input is ready the moment bypass starts.
//
// prepare allocates (never on the audio thread); capture and mix run on
// the audio thread and neither allocate nor wait.
#pragma once

#include <cstdint>
#include <vector>

class BypassDelay {
public:
    static constexpr int kChannels = 2;

    // `delay` frames of delay, blocks of up to `blockCapacity` frames, a
    // crossfade of `fadeFrames`.
    void prepare(std::int32_t delay, std::int32_t blockCapacity, std::int32_t fadeFrames);
    bool prepared() const { return !history_[0].empty(); }
    std::int32_t blockCapacity() const { return blockCapacity_; }
    // Forgets the input heard so far and ends any crossfade.
    void reset();

    // Takes effect over the next crossfade.
    void setBypassed(bool bypassed) { target_ = bypassed ? kDry : kWet; }

    // Keeps a copy of the block's input before the effect runs: input and
    // output may be the same memory. At most blockCapacity() frames.
    template <class Sample>
    void capture(Sample* const* inputs, std::int32_t frames);
    // Mixes the delayed input into the effect's output by the bypass amount.
    template <class Sample>
    void mix(Sample* const* outputs, std::int32_t frames);

private:
    static constexpr double kWet = 0;
    static constexpr double kDry = 1;

    std::vector<double> history_[kChannels];
    std::vector<double> captured_[kChannels];
    std::int32_t blockCapacity_ = 0;
    std::int32_t position_ = 0;
    // 0: the effect's output; 1: the delayed input.
    double amount_ = kWet;
    double target_ = kWet;
    double fadeStep_ = 1;
};

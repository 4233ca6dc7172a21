/*
 * Runs the bypass path in two steps per block. capture copies the input before the effect
 * overwrites it. mix then passes that copy through a per-channel ring of `delay` frames and blends
 * the ring's output in by the crossfade amount.
 */
#include "vst3plugin/BypassDelay.h"

#include <algorithm>
#include <cmath>

void BypassDelay::prepare(std::int32_t delay, std::int32_t blockCapacity, std::int32_t fadeFrames) {
    // At least one slot, so mix always has one to index. With a delay of 3, a frame written at
    // position p is read back three frames later, when position_ returns to p.
    const auto length = static_cast<std::size_t>(std::max(delay, 1));
    const auto capacity = static_cast<std::size_t>(std::max(blockCapacity, 1));
    for (int c = 0; c < kChannels; ++c) {
        history_[c].assign(length, 0.0);
        captured_[c].assign(capacity, 0.0);
    }
    blockCapacity_ = static_cast<std::int32_t>(capacity);
    // A fadeFrames of 64 gives a step of 1/64, a full crossfade in 64 frames; zero or less
    // switches within one frame.
    fadeStep_ = 1.0 / std::max(fadeFrames, 1);
    reset();
}

void BypassDelay::reset() {
    for (std::vector<double>& channel : history_) std::fill(channel.begin(), channel.end(), 0.0);
    position_ = 0;
    amount_ = target_;
}

template <class Sample>
void BypassDelay::capture(Sample* const* inputs, std::int32_t frames) {
    // Frames past blockCapacity_ are neither copied here nor mixed.
    const std::int32_t n = std::min(frames, blockCapacity_);
    // The effect turns input that isn't a number into silence; so does this path.
    for (int c = 0; c < kChannels; ++c)
        std::transform(inputs[c], inputs[c] + n, captured_[c].begin(),
                       [](Sample x) { return std::isfinite(x) ? static_cast<double>(x) : 0.0; });
}

template <class Sample>
void BypassDelay::mix(Sample* const* outputs, std::int32_t frames) {
    const std::int32_t n = std::min(frames, blockCapacity_);
    const auto length = static_cast<std::int32_t>(history_[0].size());
    for (std::int32_t i = 0; i < n; ++i) {
        // One step of the crossfade per frame, toward the target.
        if (amount_ < target_) amount_ = std::min(target_, amount_ + fadeStep_);
        if (amount_ > target_) amount_ = std::max(target_, amount_ - fadeStep_);
        for (int c = 0; c < kChannels; ++c) {
            double& slot = history_[c][static_cast<std::size_t>(position_)];
            const double delayed = slot;
            slot = captured_[c][static_cast<std::size_t>(i)];
            // The exact compares hold because the steps above clamp amount_ onto the target. At
            // amount_ 0.25, wet 0.8 and delayed 0 give 0.8 - 0.8 × 0.25 = 0.6. At kWet the output
            // is left alone, while the ring still advances.
            if (amount_ == kDry) {
                outputs[c][i] = static_cast<Sample>(delayed);
            } else if (amount_ != kWet) {
                const double wet = outputs[c][i];
                outputs[c][i] = static_cast<Sample>(wet + (delayed - wet) * amount_);
            }
        }
        if (++position_ == length) position_ = 0;
    }
}

// The templates are defined here, so only float and double are available to callers.
template void BypassDelay::capture<float>(float* const*, std::int32_t);
template void BypassDelay::capture<double>(double* const*, std::int32_t);
template void BypassDelay::mix<float>(float* const*, std::int32_t);
template void BypassDelay::mix<double>(double* const*, std::int32_t);

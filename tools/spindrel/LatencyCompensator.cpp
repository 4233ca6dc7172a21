/*
 * Holds the first kSettleBlocks blocks, then reads the latency once and sends everything through
 * pass(). pass() drops that many leading frames and writes no more than the frames read so far.
 */
#include "tools/spindrel/LatencyCompensator.h"

#include <algorithm>

LatencyCompensator::LatencyCompensator(bool enabled, int blockSize) : settled_(!enabled) {
    if (enabled) {
        heldLeft_.reserve(static_cast<std::size_t>(blockSize) * kSettleBlocks);
        heldRight_.reserve(static_cast<std::size_t>(blockSize) * kSettleBlocks);
    }
}

void LatencyCompensator::take(const float* left, const float* right, int frames, int reportedLatency,
                              std::int64_t inputFrames, StereoSink& sink) {
    if (settled_) {
        pass(left, right, frames, inputFrames, sink);
        return;
    }
    heldLeft_.insert(heldLeft_.end(), left, left + frames);
    heldRight_.insert(heldRight_.end(), right, right + frames);
    // While settling, the block stays held and nothing reaches the sink.
    if (++blocks_ < kSettleBlocks) return;
    settled_ = true;
    latency_ = std::max(0, reportedLatency);
    pass(heldLeft_.data(), heldRight_.data(), static_cast<int>(heldLeft_.size()), inputFrames, sink);
    heldLeft_ = {};
    heldRight_ = {};
}

std::int64_t LatencyCompensator::framesStillNeeded(std::int64_t inputFrames) const {
    if (!settled_) return 0;
    // Example: latency 100 with 60 dropped, and 1000 read with 900 emitted, gives 40 + 100 = 140
    // plug-in frames still to run.
    return (latency_ - dropped_) + (inputFrames - emitted_);
}

void LatencyCompensator::pass(const float* left, const float* right, int frames, std::int64_t inputFrames,
                              StereoSink& sink) {
    const int drop = static_cast<int>(std::min<std::int64_t>(frames, latency_ - dropped_));
    dropped_ += drop;
    // Example: a 512-frame block with 100 still to drop writes 412 frames, or fewer if that would
    // pass the frames read.
    const int keep = static_cast<int>(std::min<std::int64_t>(frames - drop, inputFrames - emitted_));
    if (keep <= 0) return;
    sink.write(left + drop, right + drop, keep);
    emitted_ += keep;
}

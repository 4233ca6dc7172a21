// Lines a plug-in's output up with its input: drops the first frames of the
// output stream, as many as the plug-in's reported latency, and never passes
// on more frames than have been read from the input.
//
// A plug-in may report its latency only once processing runs (ours reports it
// from load), so output is held until `kSettleBlocks` blocks have run and the
// latency is read then.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/spindrel/AudioWriter.h"

class LatencyCompensator {
public:
    static constexpr int kSettleBlocks = 2;

    // A disabled compensator passes everything on at once.
    LatencyCompensator(bool enabled, int blockSize);

    // One processed block. `reportedLatency` is the plug-in's initial delay
    // now; `inputFrames` the frames read from the input so far.
    void take(const float* left, const float* right, int frames, int reportedLatency, std::int64_t inputFrames,
              StereoSink& sink);

    bool settled() const { return settled_; }
    int latency() const { return latency_; }
    std::int64_t emitted() const { return emitted_; }
    // Output frames still to come, counted in plug-in frames (0 until settled).
    std::int64_t framesStillNeeded(std::int64_t inputFrames) const;

private:
    void pass(const float* left, const float* right, int frames, std::int64_t inputFrames, StereoSink& sink);

    bool settled_;
    int blocks_ = 0;
    int latency_ = 0;
    std::int64_t dropped_ = 0;
    std::int64_t emitted_ = 0;
    std::vector<float> heldLeft_, heldRight_;
};

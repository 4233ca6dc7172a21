// A ring's bookkeeping as plain numbers: the audio path takes one at a
// block's start, moves it frame by frame in registers, and publishes it to
// the shared RingVariables at the block's end (the editor then sees whole
// blocks, never a half-moved ring).
#pragma once

#include "effect/EffectVariables.h"

struct RingView {
    double write, start, end, filled;
};

inline RingView Snapshot(const RingVariables& ring) { return {ring.write, ring.start, ring.end, ring.filled}; }

// Only the write position and the count move while audio runs.
inline void Publish(const RingView& view, RingVariables& ring) {
    ring.write = view.write;
    ring.filled = view.filled;
}

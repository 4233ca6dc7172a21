// A ring's bookkeeping as plain numbers: the audio path takes one at a
// block's start, moves it frame by frame in registers, and publishes it to
// the shared RingVariables at the block's end (the editor then sees whole
// blocks, never a half-moved ring).
#pragma once

#include <algorithm>
#include <cstdint>

#include "effect/EffectVariables.h"
#include "effect/RingCells.h"

struct RingView {
    double write, start, end, filled;
};

inline RingView Snapshot(const RingVariables& ring) { return {ring.write, ring.start, ring.end, ring.filled}; }

// Only the write position and the count move while audio runs.
inline void Publish(const RingView& view, RingVariables& ring) {
    ring.write = view.write;
    ring.filled = view.filled;
}

// A ring view as the frame loop moves it, with the cell under its write
// position: a write is then one store, and a read close behind it needs no
// look-up. `run` counts the cells from `cell` on that lie in one memory block
// and inside the ring; `behind`, those before it likewise. A cursor with no
// cell (run 0) looks the cell up again at its next write.
struct RingCursor {
    RingView view;
    double* cell;
    std::int32_t run, behind;

    static RingCursor Of(const RingView& view) { return {view, nullptr, 0, 0}; }

    // Finds the cell under the write position, when it lies inside the ring.
    void Locate(const RingCells& cells) {
        const RingCells::Stretch at = view.write >= view.start && view.write <= view.end
                                          ? cells.StretchAt(view.write)
                                          : RingCells::Stretch{nullptr, 0, 0};
        cell = at.cell;
        run = at.cell ? std::min<double>(at.from, view.end - view.write + 1) : 0;
        behind = at.cell ? std::min<double>(at.before, view.write - view.start) : 0;
    }

    // After a write through `cell`: the next cell, or none past the stretch.
    void Advance() {
        double next = view.write + 1;
        if (next > view.end) next = view.start;
        if (view.filled <= view.end - view.start) view.filled += 1;
        view.write = next;
        ++cell;
        ++behind;
        if (--run == 0) cell = nullptr;
    }

    // The four cells from `first` (a whole number) when they lie in the
    // known stretch behind the write position, else null.
    const double* FourBehind(double first) const {
        const double distance = view.write - first;
        return cell && distance >= 4 && distance <= behind ? cell - static_cast<std::int32_t>(distance) : nullptr;
    }
};

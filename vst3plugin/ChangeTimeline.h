// The host's parameter changes for one block, walked in time order so the
// processor can split the block at each change's sample offset. Points at
// or before the block's start apply before its first frame; points at or
// beyond its end apply after its last, so the last value of every queue is
// always taken. Audio thread: no allocation; the host's queues are borrowed
// for the block.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "vst3/ParameterChanges.h"

class ChangeTimeline {
public:
    // One queue per parameter is what hosts send; the plug-in has six.
    static constexpr int kMaxQueues = 16;
    static constexpr Steinberg::int32 kEnd = std::numeric_limits<Steinberg::int32>::max();

    // Takes the block's queues; a null list is an empty one. Queues beyond
    // kMaxQueues apply their last point at once through `apply(id, value)`.
    template <class Apply>
    void start(Steinberg::Vst::IParameterChanges* changes, Apply&& apply);
    // Calls apply(id, value) for each point at or before `offset`, each
    // queue's points in their order.
    template <class Apply>
    void applyThrough(Steinberg::int32 offset, Apply&& apply);
    // The offset of the next point after `offset`, or `limit` if that is sooner.
    Steinberg::int32 nextAfter(Steinberg::int32 offset, Steinberg::int32 limit) const;

private:
    struct Cursor {
        Steinberg::Vst::IParamValueQueue* queue;
        Steinberg::Vst::ParamID id;
        Steinberg::int32 count;
        Steinberg::int32 next;
        Steinberg::int32 nextOffset;  // kEnd when the queue is spent
        Steinberg::Vst::ParamValue nextValue;
    };
    // Loads the cursor's next readable point.
    static void seek(Cursor& cursor);

    std::array<Cursor, kMaxQueues> cursors_{};
    int used_ = 0;
};

template <class Apply>
void ChangeTimeline::start(Steinberg::Vst::IParameterChanges* changes, Apply&& apply) {
    used_ = 0;
    const Steinberg::int32 queues = changes != nullptr ? changes->getParameterCount() : 0;
    for (Steinberg::int32 q = 0; q < queues; ++q) {
        Steinberg::Vst::IParamValueQueue* const queue = changes->getParameterData(q);
        if (queue == nullptr) continue;
        const Steinberg::int32 count = queue->getPointCount();
        if (count <= 0) continue;
        if (used_ == kMaxQueues) {
            Steinberg::int32 offset = 0;
            Steinberg::Vst::ParamValue value = 0;
            if (queue->getPoint(count - 1, offset, value) == Steinberg::kResultOk)
                apply(queue->getParameterId(), value);
            continue;
        }
        Cursor& cursor = cursors_[static_cast<std::size_t>(used_++)];
        cursor = {queue, queue->getParameterId(), count, 0, kEnd, 0};
        seek(cursor);
    }
}

template <class Apply>
void ChangeTimeline::applyThrough(Steinberg::int32 offset, Apply&& apply) {
    for (int i = 0; i < used_; ++i) {
        Cursor& cursor = cursors_[static_cast<std::size_t>(i)];
        while (cursor.next < cursor.count && cursor.nextOffset <= offset) {
            apply(cursor.id, cursor.nextValue);
            ++cursor.next;
            seek(cursor);
        }
    }
}

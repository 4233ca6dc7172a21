/*
 * seek and nextAfter do the cursor stepping and the split search behind the header's templates.
 */
#include "vst3plugin/ChangeTimeline.h"

#include <algorithm>

// Points whose getPoint fails are skipped. A spent queue gets kEnd, which nextAfter never picks.
void ChangeTimeline::seek(Cursor& cursor) {
    while (cursor.next < cursor.count) {
        Steinberg::int32 offset = 0;
        if (cursor.queue->getPoint(cursor.next, offset, cursor.nextValue) == Steinberg::kResultOk) {
            // A host's offsets ascend; one that goes back applies at once.
            cursor.nextOffset = std::max<Steinberg::int32>(offset, 0);
            return;
        }
        ++cursor.next;
    }
    cursor.nextOffset = kEnd;
}

Steinberg::int32 ChangeTimeline::nextAfter(Steinberg::int32 offset, Steinberg::int32 limit) const {
    Steinberg::int32 next = limit;
    for (int i = 0; i < used_; ++i) {
        const Steinberg::int32 candidate = cursors_[static_cast<std::size_t>(i)].nextOffset;
        // Only points strictly after offset count, so points already applied there cause no second
        // split.
        if (candidate > offset && candidate < next) next = candidate;
    }
    return next;
}

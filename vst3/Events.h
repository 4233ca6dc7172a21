// Note and other events. The effect takes none; the record is declared to its
// size and header only, the payload kept as opaque bytes.
#pragma once

#include <cstddef>

#include "vst3/FUnknown.h"

namespace Steinberg {
namespace Vst {

struct Event {
    static constexpr int32 kPayloadBytes = 24;

    int32 busIndex;
    int32 sampleOffset;
    TQuarterNotes ppqPosition;
    uint16 flags;
    uint16 type;
    alignas(8) uint8 payload[kPayloadBytes];
};

class IEventList : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

    virtual int32 getEventCount() = 0;
    virtual tresult getEvent(int32 index, Event& e) = 0;
    virtual tresult addEvent(Event& e) = 0;
};

static_assert(sizeof(Event) == 48 && alignof(Event) == 8, "Event layout");
static_assert(offsetof(Event, ppqPosition) == 8 && offsetof(Event, flags) == 16 && offsetof(Event, type) == 18 &&
                  offsetof(Event, payload) == 24,
              "Event offsets");

}  // namespace Vst
}  // namespace Steinberg

// The processing component as the host sees it first: its buses, its
// controller's class id, activation and state.
#pragma once

#include <cstddef>

#include "vst3/FUnknown.h"

namespace Steinberg {
namespace Vst {

// MediaType
constexpr MediaType kAudio = 0;
constexpr MediaType kEvent = 1;
// BusDirection
constexpr BusDirection kInput = 0;
constexpr BusDirection kOutput = 1;
// BusType
constexpr BusType kMain = 0;
constexpr BusType kAux = 1;
// IoMode
constexpr IoMode kSimple = 0;
constexpr IoMode kAdvanced = 1;
constexpr IoMode kOfflineProcessing = 2;

struct BusInfo {
    // flags: the host should activate the bus (buses start inactive); a bus
    // of control voltages.
    static constexpr uint32 kDefaultActive = 0x1;
    static constexpr uint32 kIsControlVoltage = 0x2;

    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    String128 name;
    BusType busType;
    uint32 flags;
};

struct RoutingInfo {
    MediaType mediaType;
    int32 busIndex;
    int32 channel;  // -1: all channels
};

class IComponent : public IPluginBase {
public:
    using Base = IPluginBase;
    static constexpr Uid iid = makeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

    virtual tresult getControllerClassId(TUID classId) = 0;
    virtual tresult setIoMode(IoMode mode) = 0;
    virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
};

static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4, "BusInfo layout");
static_assert(offsetof(BusInfo, channelCount) == 8 && offsetof(BusInfo, name) == 12 &&
                  offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272,
              "BusInfo offsets");
static_assert(sizeof(RoutingInfo) == 12 && alignof(RoutingInfo) == 4, "RoutingInfo layout");

}  // namespace Vst
}  // namespace Steinberg

// The Linux host's run loop: an editor registers its X connection's file
// descriptor and its timers here and is called back on the UI thread, so it
// runs no thread of its own. Declared on every platform; only Linux hosts
// offer it.
#pragma once

#include "vst3/FUnknown.h"

namespace Steinberg {
namespace Linux {

class IEventHandler : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

    virtual void onFDIsSet(FileDescriptor fd) = 0;
};

class ITimerHandler : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

    virtual void onTimer() = 0;
};

class IRunLoop : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);

    virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
    virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
    virtual tresult unregisterTimer(ITimerHandler* handler) = 0;
};

}  // namespace Linux
}  // namespace Steinberg

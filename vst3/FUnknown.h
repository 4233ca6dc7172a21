// The root of every VST 3 interface, the plug-in base and the host's byte
// stream. Interfaces here hold only pure virtual methods in the hosts' slot
// order: no destructor, no overloads, no data, as either would move a slot.
// `Base` names the interface each one extends, for queryInterface helpers.
#pragma once

#include "vst3/Types.h"
#include "vst3/Uid.h"

namespace Steinberg {

class FUnknown {
public:
    static constexpr Uid iid = makeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

    virtual tresult queryInterface(const TUID iid, void** obj) = 0;
    virtual uint32 addRef() = 0;
    virtual uint32 release() = 0;
};

class IPluginBase : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;
};

// Seek origins of IBStream::seek.
constexpr int32 kIBSeekSet = 0;
constexpr int32 kIBSeekCur = 1;
constexpr int32 kIBSeekEnd = 2;

// The host's stream for state; the out pointers may be null.
class IBStream : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

    virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
    virtual tresult tell(int64* pos) = 0;
};

}  // namespace Steinberg

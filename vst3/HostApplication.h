// The host's context object: its name, and the objects (messages, attribute
// lists) it makes for the plug-in.
#pragma once

#include "vst3/FUnknown.h"

namespace Steinberg {
namespace Vst {

class IHostApplication : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

    virtual tresult getName(String128 name) = 0;
    // Hands over a new reference in `obj`. Ids are raw bytes; their constness
    // never reaches the binary.
    virtual tresult createInstance(const TUID cid, const TUID iid, void** obj) = 0;
};

}  // namespace Vst
}  // namespace Steinberg

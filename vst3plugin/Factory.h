// The module's factory: the audio effect class and its edit controller.
#pragma once

#include "vst3/Implements.h"
#include "vst3/PluginFactory.h"

class Factory : public Steinberg::Implements<Steinberg::IPluginFactory3> {
public:
    using tresult = Steinberg::tresult;
    using int32 = Steinberg::int32;

    tresult getFactoryInfo(Steinberg::PFactoryInfo* info) override;
    int32 countClasses() override;
    tresult getClassInfo(int32 index, Steinberg::PClassInfo* info) override;
    tresult createInstance(Steinberg::FIDString cid, Steinberg::FIDString iid, void** obj) override;
    tresult getClassInfo2(int32 index, Steinberg::PClassInfo2* info) override;
    tresult getClassInfoUnicode(int32 index, Steinberg::PClassInfoW* info) override;
    // The classes need nothing from the host's factory context.
    tresult setHostContext(Steinberg::FUnknown*) override { return Steinberg::kResultOk; }
};

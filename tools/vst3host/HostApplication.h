// The host context handed to initialize and setHostContext: its name, and
// messages and attribute lists made on the plug-in's request, counted so a
// test can see what the plug-in asked for.
#pragma once

#include <atomic>

#include "vst3/HostApplication.h"
#include "vst3/Implements.h"

class HostApplication final : public Steinberg::Implements<Steinberg::Vst::IHostApplication> {
public:
    static constexpr char16_t kName[] = u"Spindrel test host";

    static HostApplication* Make() { return new HostApplication; }

    Steinberg::tresult getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult createInstance(const Steinberg::TUID cid, const Steinberg::TUID iid, void** obj) override;

    int messagesMade() const { return messagesMade_.load(std::memory_order_relaxed); }

private:
    HostApplication() = default;

    std::atomic<int> messagesMade_{0};
};

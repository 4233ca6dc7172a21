// The host's side of the controller's edits: every beginEdit, performEdit,
// endEdit and restartComponent in order, with the thread that made it (edits
// belong to the user-interface thread).
#pragma once

#include <mutex>
#include <thread>
#include <vector>

#include "vst3/EditController.h"
#include "vst3/Implements.h"

struct HandlerCall {
    enum class Kind { kBeginEdit, kPerformEdit, kEndEdit, kRestartComponent };
    Kind kind;
    Steinberg::Vst::ParamID id;        // 0 for a restart
    Steinberg::Vst::ParamValue value;  // performEdit's value; a restart's flags
    std::thread::id thread;
};

class ComponentHandler final : public Steinberg::Implements<Steinberg::Vst::IComponentHandler> {
public:
    static ComponentHandler* Make() { return new ComponentHandler; }

    Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult restartComponent(Steinberg::int32 flags) override;

    std::vector<HandlerCall> calls() const;
    void clear();

private:
    ComponentHandler() = default;
    Steinberg::tresult record(HandlerCall::Kind kind, Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);

    mutable std::mutex lock_;
    std::vector<HandlerCall> calls_;
};

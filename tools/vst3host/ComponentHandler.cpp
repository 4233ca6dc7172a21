/*
 * Records every edit and restart the controller reports, in call order, each with the calling
 * thread's id. All four callbacks go through record, which appends under the mutex and answers
 * kResultOk. calls() returns a copy taken under the same lock, so a reader never sees the vector
 * mid-append.
 */
#include "tools/vst3host/ComponentHandler.h"

using namespace Steinberg;

tresult ComponentHandler::beginEdit(Vst::ParamID id) { return record(HandlerCall::Kind::kBeginEdit, id, 0); }

tresult ComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized) {
    return record(HandlerCall::Kind::kPerformEdit, id, valueNormalized);
}

tresult ComponentHandler::endEdit(Vst::ParamID id) { return record(HandlerCall::Kind::kEndEdit, id, 0); }

tresult ComponentHandler::restartComponent(int32 flags) {
    return record(HandlerCall::Kind::kRestartComponent, 0, flags);
}

std::vector<HandlerCall> ComponentHandler::calls() const {
    const std::lock_guard<std::mutex> lock(lock_);
    return calls_;
}

void ComponentHandler::clear() {
    const std::lock_guard<std::mutex> lock(lock_);
    calls_.clear();
}

tresult ComponentHandler::record(HandlerCall::Kind kind, Vst::ParamID id, Vst::ParamValue value) {
    const std::lock_guard<std::mutex> lock(lock_);
    calls_.push_back({kind, id, value, std::this_thread::get_id()});
    return kResultOk;
}

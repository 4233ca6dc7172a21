/*
 * Keeps the parameter changes for one process call, as a list of per-parameter queues of (sample
 * offset, value) points. A plug-in or the host fills them through addParameterData then addPoint,
 * and reads them back by index through getParameterData then getPoint. The host's add() does both
 * steps in one call. A parameter has at most one queue, so repeated adds for the same id extend
 * that queue.
 */
#include "tools/vst3host/ParameterChanges.h"

#include <algorithm>

using namespace Steinberg;

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) {
    // An index outside 0..count-1 leaves both outputs untouched and answers kInvalidArgument.
    if (index < 0 || index >= getPointCount()) return kInvalidArgument;
    sampleOffset = points_[static_cast<std::size_t>(index)].first;
    value = points_[static_cast<std::size_t>(index)].second;
    return kResultOk;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) {
    // upper_bound finds the first point whose offset is strictly greater, so equal offsets keep
    // their arrival order. For offsets {0, 10, 10, 32}, a new point at 10 lands at index 3 and 3
    // is returned in `index`.
    const auto at = std::upper_bound(points_.begin(), points_.end(), sampleOffset,
                                     [](int32 offset, const auto& point) { return offset < point.first; });
    index = static_cast<int32>(points_.insert(at, {sampleOffset, value}) - points_.begin());
    return kResultOk;
}

Vst::IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
    if (index < 0 || index >= getParameterCount()) return nullptr;
    return queues_[static_cast<std::size_t>(index)].get();
}

Vst::IParamValueQueue* ParameterChanges::addParameterData(const Vst::ParamID& id, int32& index) {
    // A linear search, so a repeated id gives back its existing queue and index instead of adding
    // a second one.
    for (std::size_t i = 0; i < queues_.size(); ++i) {
        if (queues_[i]->getParameterId() == id) {
            index = static_cast<int32>(i);
            return queues_[i].get();
        }
    }
    // adopt takes over the single reference Make returns, so the vector holds the only one.
    queues_.push_back(IPtr<ParamValueQueue>::adopt(ParamValueQueue::Make(id)));
    index = static_cast<int32>(queues_.size() - 1);
    return queues_.back().get();
}

void ParameterChanges::add(Vst::ParamID id, int32 offset, Vst::ParamValue value) {
    int32 index = 0;
    // `index` first gets the queue's position, then addPoint overwrites it with the point's;
    // neither is kept.
    addParameterData(id, index)->addPoint(offset, value, index);
}

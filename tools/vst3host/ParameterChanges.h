// Parameter changes a host hands to process (and collects from it): one
// queue of (sample offset, normalised value) points per parameter, the
// offsets ascending within each queue.
#pragma once

#include <utility>
#include <vector>

#include "vst3/IPtr.h"
#include "vst3/Implements.h"
#include "vst3/ParameterChanges.h"

class ParamValueQueue final : public Steinberg::Implements<Steinberg::Vst::IParamValueQueue> {
public:
    static ParamValueQueue* Make(Steinberg::Vst::ParamID id) { return new ParamValueQueue(id); }

    Steinberg::Vst::ParamID getParameterId() override { return id_; }
    Steinberg::int32 getPointCount() override { return static_cast<Steinberg::int32>(points_.size()); }
    Steinberg::tresult getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                Steinberg::Vst::ParamValue& value) override;
    // Keeps the offsets ascending: a point goes after those at or before its offset.
    Steinberg::tresult addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                Steinberg::int32& index) override;

private:
    explicit ParamValueQueue(Steinberg::Vst::ParamID id) : id_(id) {}

    const Steinberg::Vst::ParamID id_;
    std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points_;
};

class ParameterChanges final : public Steinberg::Implements<Steinberg::Vst::IParameterChanges> {
public:
    static ParameterChanges* Make() { return new ParameterChanges; }

    Steinberg::int32 getParameterCount() override { return static_cast<Steinberg::int32>(queues_.size()); }
    Steinberg::Vst::IParamValueQueue* getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* addParameterData(const Steinberg::Vst::ParamID& id,
                                                       Steinberg::int32& index) override;

    // The host's own way in: a point for `id` at `offset`.
    void add(Steinberg::Vst::ParamID id, Steinberg::int32 offset, Steinberg::Vst::ParamValue value);

private:
    ParameterChanges() = default;

    std::vector<Steinberg::IPtr<ParamValueQueue>> queues_;
};

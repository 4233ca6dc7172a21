// The audio effect class: one stereo bus in and out over a VST 2.4 instance
// of the effect (hosted/), as the LV2 plug-in does. VST 3's threading falls
// onto the VST 2.4 contract (docs/threads.md): initialize and terminate are
// effOpen and effClose, setupProcessing sets the rate and block size while
// suspended, setActive resumes and suspends, process is a processReplacing
// (or its double form) per span between parameter changes, and the state
// calls are the chunk requests, which may run beside process.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "hosted/HostedEffect.h"
#include "vst3/AudioProcessor.h"
#include "vst3/Component.h"
#include "vst3/IPtr.h"
#include "vst3/Implements.h"
#include "vst3/Messages.h"
#include "vst3plugin/BypassDelay.h"
#include "vst3plugin/ChangeTimeline.h"

class Processor
    : public Steinberg::Implements<Steinberg::Vst::IComponent, Steinberg::Vst::IAudioProcessor,
                                   Steinberg::Vst::IProcessContextRequirements, Steinberg::Vst::IConnectionPoint> {
public:
    using tresult = Steinberg::tresult;
    using int32 = Steinberg::int32;
    using uint32 = Steinberg::uint32;
    using TBool = Steinberg::TBool;

    Processor() = default;

    // IPluginBase
    tresult initialize(Steinberg::FUnknown* context) override;
    tresult terminate() override;

    // IComponent
    tresult getControllerClassId(Steinberg::TUID classId) override;
    tresult setIoMode(Steinberg::Vst::IoMode) override { return Steinberg::kResultOk; }
    int32 getBusCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
    tresult getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, int32 index,
                       Steinberg::Vst::BusInfo& bus) override;
    tresult getRoutingInfo(Steinberg::Vst::RoutingInfo&, Steinberg::Vst::RoutingInfo&) override {
        return Steinberg::kNotImplemented;
    }
    tresult activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, int32 index,
                        TBool state) override;
    tresult setActive(TBool state) override;
    tresult setState(Steinberg::IBStream* state) override;
    tresult getState(Steinberg::IBStream* state) override;

    // IAudioProcessor
    tresult setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, int32 numIns,
                               Steinberg::Vst::SpeakerArrangement* outputs, int32 numOuts) override;
    tresult getBusArrangement(Steinberg::Vst::BusDirection dir, int32 index,
                              Steinberg::Vst::SpeakerArrangement& arrangement) override;
    tresult canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 getLatencySamples() override;
    tresult setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    tresult setProcessing(TBool) override { return Steinberg::kResultOk; }
    tresult process(Steinberg::Vst::ProcessData& data) override;
    uint32 getTailSamples() override;

    // IProcessContextRequirements: the effect reads no transport.
    uint32 getProcessContextRequirements() override { return 0; }

    // IConnectionPoint
    tresult connect(Steinberg::Vst::IConnectionPoint* other) override;
    tresult disconnect(Steinberg::Vst::IConnectionPoint* other) override;
    tresult notify(Steinberg::Vst::IMessage*) override { return Steinberg::kResultFalse; }

private:
    static constexpr int kChannels = BypassDelay::kChannels;
    // What a host that never calls setupProcessing gets.
    static constexpr double kDefaultSampleRate = 44100;
    static constexpr int32 kDefaultBlockSize = 1024;

    // Stand-ins for channels a block lacks: silence to read, somewhere to write.
    template <class Sample>
    struct SpareChannels {
        std::vector<Sample> silence;
        std::vector<Sample> discard;
    };
    template <class Sample>
    SpareChannels<Sample>& spare() {
        if constexpr (std::is_same_v<Sample, float>)
            return spare32_;
        else
            return spare64_;
    }

    void prepareBuffers();
    void applyChange(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
    template <class Sample>
    void processSpan(Steinberg::Vst::ProcessData& data, int32 offset, int32 frames);
    template <class Sample>
    void processSpans(Steinberg::Vst::ProcessData& data);
    template <class Sample>
    void silenceOutputs(Steinberg::Vst::ProcessData& data);

    std::shared_ptr<HostedEffect> effect_;
    Steinberg::IPtr<Steinberg::FUnknown> hostContext_;
    Steinberg::Vst::ProcessSetup setup_{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kDefaultBlockSize,
                                        kDefaultSampleRate};
    std::atomic<bool> active_{false};
    BypassDelay bypass_;
    SpareChannels<float> spare32_;
    SpareChannels<double> spare64_;
    ChangeTimeline changes_;
    // Saves take turns: each hands out the instance's one chunk buffer.
    std::mutex saveTurn_;
};

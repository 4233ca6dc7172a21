// The edit controller: the parameters as the host lists, converts and
// automates them, the processor's state followed through
// setComponentState, and the editor. Host-set values and the editor's edits
// may come from different threads, so each value is an atomic. The editor
// shows the processor's running effect once the processor has handed it
// over (vst3plugin/EffectHandover.h); without it, an instance of the
// controller's own, made when first needed. Host-set values go to that
// effect too, at once, so the component's state holds them even when the
// host saves before a block has carried them.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "hosted/HostedEffect.h"
#include "vst3/EditController.h"
#include "vst3/IPtr.h"
#include "vst3/Implements.h"
#include "vst3/Messages.h"
#include "vst3plugin/EditorHandler.h"
#include "vst3plugin/Parameters.h"

class Controller : public Steinberg::Implements<Steinberg::Vst::IEditController, Steinberg::Vst::IConnectionPoint>,
                   public EditorHandler {
public:
    using tresult = Steinberg::tresult;
    using int32 = Steinberg::int32;
    using ParamID = Steinberg::Vst::ParamID;
    using ParamValue = Steinberg::Vst::ParamValue;

    Controller();

    // IPluginBase
    tresult initialize(Steinberg::FUnknown* context) override;
    tresult terminate() override;

    // IEditController
    tresult setComponentState(Steinberg::IBStream* state) override;
    // The controller keeps nothing of its own: every setting is in the
    // processor's chunk.
    tresult setState(Steinberg::IBStream*) override { return Steinberg::kResultOk; }
    tresult getState(Steinberg::IBStream*) override { return Steinberg::kResultOk; }
    int32 getParameterCount() override { return vst3params::kCount; }
    tresult getParameterInfo(int32 paramIndex, Steinberg::Vst::ParameterInfo& info) override;
    tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, Steinberg::Vst::String128 string) override;
    tresult getParamValueByString(ParamID id, Steinberg::TChar* string, ParamValue& valueNormalized) override;
    ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
    ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) override;
    ParamValue getParamNormalized(ParamID id) override;
    tresult setParamNormalized(ParamID id, ParamValue value) override;
    tresult setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
    Steinberg::IPlugView* createView(Steinberg::FIDString name) override;

    // IConnectionPoint
    tresult connect(Steinberg::Vst::IConnectionPoint* other) override;
    tresult disconnect(Steinberg::Vst::IConnectionPoint* other) override;
    tresult notify(Steinberg::Vst::IMessage* message) override;

    // The effect an editor opens over: the processor's running one, or the
    // controller's own, made now if need be with the controller's values.
    // It stays alive until terminate, so no editor outlives it. Null when
    // no instance can be made. User-interface thread.
    HostedEffect* editorEffect();

    // EditorHandler: the editor's gestures go to the host as edits.
    void editorBeganEdit(std::int32_t parameterIndex) override;
    void editorPerformedEdit(std::int32_t parameterIndex, double normalised) override;
    void editorEndedEdit(std::int32_t parameterIndex) override;

private:
    std::atomic<double>& valueOf(const vst3params::Parameter& parameter);
    // After the running or the own effect changed.
    void retarget();

    std::array<std::atomic<double>, vst3params::kCount> values_;
    Steinberg::IPtr<Steinberg::FUnknown> hostContext_;
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> handler_;
    std::shared_ptr<HostedEffect> runningEffect_;
    std::shared_ptr<HostedEffect> ownEffect_;
    // The one of the two that takes host-set values at once, so the
    // component's state has them even before a block carries them: hosts
    // save right after setting. Read from any thread (std::atomic_load).
    std::shared_ptr<HostedEffect> valuesTarget_;
    // Every effect an editor was given, kept until terminate.
    std::vector<std::shared_ptr<HostedEffect>> shown_;
};

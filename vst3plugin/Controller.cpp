/*
 * Keeps every parameter's normalized value in an atomic, seeded from the defaults and then set
 * from saved state, the host and the editor, and forwards changes to one HostedEffect. That effect
 * is the running one the processor sends through notify or, before one arrives, one the controller
 * creates for the editor. retarget publishes this choice through valuesTarget_, which
 * setParamNormalized reads atomically. shown_ keeps alive every effect an editor was given, so
 * disconnect can drop the running effect while an editor still shows it. Edits made in the editor
 * go back to the host through the component handler.
 */
#include "vst3plugin/Controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vst3plugin/EditorView.h"
#include "vst3plugin/EffectHandover.h"
#include "vst3plugin/NoThrow.h"
#include "vst3plugin/StateChunk.h"
#include "vst3plugin/Text.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The rate an instance made only for the editor runs at: it plays no audio.
constexpr float kEditorOnlySampleRate = 44100;
// Its block size: the instance's own assumption.
constexpr std::int32_t kUnknownBlockSize = 0;

}  // namespace

Controller::Controller() {
    for (int32 i = 0; i < vst3params::kCount; ++i)
        values_[static_cast<std::size_t>(i)].store(vst3params::DefaultNormalized(*vst3params::At(i)));
}

std::atomic<double>& Controller::valueOf(const vst3params::Parameter& parameter) {
    return values_[static_cast<std::size_t>(vst3params::IndexOf(parameter))];
}

// Published with atomic_store, so setParamNormalized's atomic_load gets either the old pointer or
// the new one whole. With neither effect present, it publishes an empty pointer.
void Controller::retarget() { std::atomic_store(&valuesTarget_, runningEffect_ ? runningEffect_ : ownEffect_); }

tresult Controller::initialize(FUnknown* context) {
    hostContext_ = IPtr<FUnknown>::share(context);
    return kResultOk;
}

// The handler goes first, then the effects, then retarget, so valuesTarget_ holds no effect once
// both are gone.
tresult Controller::terminate() {
    handler_.reset();
    shown_.clear();
    runningEffect_.reset();
    ownEffect_.reset();
    retarget();
    hostContext_.reset();
    return kResultOk;
}

// Slider values are saved plain and stored normalized. Only the controller's own effect also takes
// the raw chunk; the running one is left as it is.
tresult Controller::setComponentState(IBStream* state) {
    StateChunk chunk{};
    if (!ReadChunk(state, chunk)) return kResultFalse;
    for (const SliderDefinition& slider : kSliders) {
        const vst3params::Parameter& parameter = *vst3params::Find(static_cast<ParamID>(slider.number));
        valueOf(parameter).store(vst3params::ToNormalized(parameter, SavedValue(chunk, slider.number)));
    }
    if (!ownEffect_) return kResultOk;
    return NoThrow([&] {
        ownEffect_->restoreState(chunk.data(), static_cast<uint32>(chunk.size()));
        return kResultOk;
    });
}

// An index that At cannot resolve is answered with kInvalidArgument.
tresult Controller::getParameterInfo(int32 paramIndex, ParameterInfo& info) {
    const vst3params::Parameter* const parameter = vst3params::At(paramIndex);
    if (parameter == nullptr) return kInvalidArgument;
    return NoThrow([&] {
        vst3params::Describe(*parameter, info);
        return kResultOk;
    });
}

// The text fills at most kString128Units UTF-16 units of the host's buffer.
tresult Controller::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) {
    const vst3params::Parameter* const parameter = vst3params::Find(id);
    if (parameter == nullptr || string == nullptr) return kInvalidArgument;
    return NoThrow([&] {
        CopyToUtf16(string, kString128Units, vst3params::ValueText(*parameter, valueNormalized));
        return kResultOk;
    });
}

tresult Controller::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) {
    const vst3params::Parameter* const parameter = vst3params::Find(id);
    if (parameter == nullptr || string == nullptr) return kInvalidArgument;
    return NoThrow([&] {
        const std::string text = FromUtf16(string, kString128Units);
        return vst3params::ParseValueText(*parameter, text, valueNormalized) ? kResultOk : kResultFalse;
    });
}

// An unknown id passes the value through unchanged, here and in plainParamToNormalized.
ParamValue Controller::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
    const vst3params::Parameter* const parameter = vst3params::Find(id);
    return parameter != nullptr ? vst3params::ToPlain(*parameter, valueNormalized) : valueNormalized;
}

ParamValue Controller::plainParamToNormalized(ParamID id, ParamValue plainValue) {
    const vst3params::Parameter* const parameter = vst3params::Find(id);
    return parameter != nullptr ? vst3params::ToNormalized(*parameter, plainValue) : plainValue;
}

ParamValue Controller::getParamNormalized(ParamID id) {
    const vst3params::Parameter* const parameter = vst3params::Find(id);
    return parameter != nullptr ? valueOf(*parameter).load() : 0.0;
}

tresult Controller::setParamNormalized(ParamID id, ParamValue value) {
    const vst3params::Parameter* const parameter = vst3params::Find(id);
    if (parameter == nullptr || !std::isfinite(value)) return kInvalidArgument;
    // NaN and infinities are refused above; anything else is clamped, so 1.3 is stored as 1.0.
    const double normalized = std::clamp(value, 0.0, 1.0);
    valueOf(*parameter).store(normalized);
    // The running effect takes the value again, at its offset, when the
    // host passes it to process.
    const std::shared_ptr<HostedEffect> target = std::atomic_load(&valuesTarget_);
    // The value is stored even when no effect is there to receive it; only parameters with a
    // slider reach the effect.
    if (target && parameter->slider != nullptr)
        target->setParameterNormalized(parameter->slider->parameter, normalized);
    return kResultOk;
}

// share adds a reference of its own. A null handler clears it, and editor edits then update only
// the stored values.
tresult Controller::setComponentHandler(IComponentHandler* handler) {
    handler_ = IPtr<IComponentHandler>::share(handler);
    return kResultOk;
}

IPlugView* Controller::createView(FIDString name) {
    if (name == nullptr || std::strcmp(name, kEditorViewName) != 0) return nullptr;
    HostedEffect* const effect = editorEffect();
    return effect != nullptr ? CreateEditorView(*effect, *this, hostContext_.get()) : nullptr;
}

// Prefers the running effect. Without one, it creates its own once, at kEditorOnlySampleRate, and
// loads it with the stored values so the editor opens on the current settings.
HostedEffect* Controller::editorEffect() {
    std::shared_ptr<HostedEffect> effect = runningEffect_;
    if (!effect) {
        if (!ownEffect_) {
            const tresult made = NoThrow([&] {
                ownEffect_ = HostedEffect::Create(kEditorOnlySampleRate, kUnknownBlockSize);
                return ownEffect_ ? kResultOk : kInternalError;
            });
            if (made != kResultOk) return nullptr;
            for (const SliderDefinition& slider : kSliders) {
                const vst3params::Parameter& parameter = *vst3params::Find(static_cast<ParamID>(slider.number));
                ownEffect_->setParameterNormalized(slider.parameter, valueOf(parameter).load());
            }
        }
        effect = ownEffect_;
        // So that later host changes reach the effect the editor shows.
        retarget();
    }
    // Each effect is kept only once. The raw pointer returned stays valid while shown_ holds that
    // effect.
    if (std::find(shown_.begin(), shown_.end(), effect) == shown_.end()) {
        const tresult kept = NoThrow([&] {
            shown_.push_back(effect);
            return kResultOk;
        });
        if (kept != kResultOk) return nullptr;
    }
    return effect.get();
}

void Controller::editorBeganEdit(std::int32_t parameterIndex) {
    // Editor indices are mapped by ForVst2Index; an unknown index, or a missing handler, sends
    // nothing.
    const vst3params::Parameter* const parameter = vst3params::ForVst2Index(parameterIndex);
    if (parameter != nullptr && handler_) handler_->beginEdit(parameter->id);
}

void Controller::editorPerformedEdit(std::int32_t parameterIndex, double normalised) {
    const vst3params::Parameter* const parameter = vst3params::ForVst2Index(parameterIndex);
    if (parameter == nullptr || !std::isfinite(normalised)) return;
    const double value = std::clamp(normalised, 0.0, 1.0);
    // Stored before the host is told, and stored even when there is no handler.
    valueOf(*parameter).store(value);
    if (handler_) handler_->performEdit(parameter->id, value);
}

void Controller::editorEndedEdit(std::int32_t parameterIndex) {
    const vst3params::Parameter* const parameter = vst3params::ForVst2Index(parameterIndex);
    if (parameter != nullptr && handler_) handler_->endEdit(parameter->id);
}

// The controller sends nothing: the processor's message arrives through
// notify, so the peer needs no keeping.
tresult Controller::connect(IConnectionPoint* other) { return other != nullptr ? kResultOk : kInvalidArgument; }

tresult Controller::disconnect(IConnectionPoint* other) {
    if (other == nullptr) return kInvalidArgument;
    // An editor still open keeps the effect it shows (shown_).
    runningEffect_.reset();
    retarget();
    return kResultOk;
}

tresult Controller::notify(IMessage* message) {
    std::shared_ptr<HostedEffect> effect = ReceiveEffect(message);
    // A message carrying no effect leaves the current target in place.
    if (!effect) return kResultFalse;
    runningEffect_ = std::move(effect);
    retarget();
    return kResultOk;
}

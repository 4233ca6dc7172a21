/*
 * Drives one VST 2.4 instance from the host's side. Create asks the shell for an instance with
 * HostCallback as its host, opens it and sets its rate and block size; later requests go either
 * through dispatch to the instance's dispatcher or straight to its process and parameter entry
 * points. Parameter values are read back from the wrapper's effect object, and editor queries walk
 * from the wrapper to its editor and frame, answering 0 or -1 when either is absent.
 */
#include "hosted/HostedEffect.h"

#include <algorithm>
#include <cmath>

#include "gfx/VUvAZEditor.h"
#include "runtime/TMorva.h"
#include "shell/EditorFunctions.h"
#include "shell/PluginInstance.h"
#include "shell/VUvAZ.h"

namespace {

// Room for any text the wrapper writes: it never writes more than 64 bytes.
constexpr std::size_t kTextBuffer = 256;

}  // namespace

// effOpen goes first, then the rate; a block size of 0 or less sends no effSetBlockSize at all,
// leaving the wrapper's own assumption in place.
std::unique_ptr<HostedEffect> HostedEffect::Create(float sampleRate, std::int32_t maxBlockSize) {
    AEffect* effect = CreatePluginInstance(&HostedEffect::HostCallback);
    if (!effect) return nullptr;
    std::unique_ptr<HostedEffect> hosted(new HostedEffect(effect));
    hosted->dispatch(effOpen);
    hosted->dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    if (maxBlockSize > 0) hosted->dispatch(effSetBlockSize, 0, maxBlockSize);
    return hosted;
}

// The instance's object pointer is taken as the wrapper, which parameter() and the editor queries
// read directly instead of asking the dispatcher.
HostedEffect::HostedEffect(AEffect* effect) : effect_(effect), wrapper_(static_cast<VUvAZ*>(effect->object)) {}

HostedEffect::~HostedEffect() {
    // The editor is closed while the instance still exists; closing it after effClose would reach
    // a deleted wrapper.
    closeEditor();
    // effClose ends the instance: the wrapper deletes itself and the effect.
    dispatch(effClose);
}

VstIntPtr HostedEffect::HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    // Every other request (time, I/O changes, MIDI) is answered "not supported".
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// Unused arguments default to zero and null, so most requests here pass only an opcode and perhaps
// an index or value.
VstIntPtr HostedEffect::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void HostedEffect::resume() { dispatch(effMainsChanged, 0, 1); }

void HostedEffect::suspend() { dispatch(effMainsChanged, 0, 0); }

void HostedEffect::setSampleRate(float sampleRate) { dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate); }

void HostedEffect::setBlockSize(std::int32_t maxBlockSize) { dispatch(effSetBlockSize, 0, maxBlockSize); }

void HostedEffect::process(float** inputs, float** outputs, std::int32_t frames) {
    // Bypasses the dispatcher: audio goes straight to the instance's replacing entry point.
    effect_->processReplacing(effect_, inputs, outputs, frames);
}

void HostedEffect::process(double** inputs, double** outputs, std::int32_t frames) {
    effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
}

const SliderRecord& HostedEffect::parameter(std::int32_t index) const {
    // The index is cast to size_t, so a negative one becomes huge and fails at()'s bound check
    // just as one past the end does.
    return wrapper_->effect()->sliderTable.at(static_cast<std::size_t>(index));
}

std::string HostedEffect::parameterName(std::int32_t index) {
    // Zero-filled, so the string ends at the first byte even when the wrapper writes nothing.
    char text[kTextBuffer] = {};
    dispatch(effGetParamName, index, 0, text);
    return text;
}

std::string HostedEffect::parameterLabel(std::int32_t index) {
    char text[kTextBuffer] = {};
    dispatch(effGetParamLabel, index, 0, text);
    return text;
}

std::string HostedEffect::parameterDisplay(std::int32_t index) {
    char text[kTextBuffer] = {};
    dispatch(effGetParamDisplay, index, 0, text);
    return text;
}

void HostedEffect::setParameterValue(std::int32_t index, double value) {
    // The mapping refuses what isn't a number, as it does for a VST host.
    // A VST host can't ask for a value beyond the range (it sends 0 to 1);
    // an LV2 host can, and gets the nearest end.
    if (!std::isfinite(value)) return;
    const SliderRecord& record = parameter(index);
    // Maps units onto 0 to 1: with a range of 0 to 10, a value of 2.5 gives 0.25, and 12 gives
    // 1.2, clamped to 1.
    const double normalised = std::clamp((value - record.minimum) / (record.maximum - record.minimum), 0.0, 1.0);
    setParameterNormalized(index, normalised);
}

void HostedEffect::setParameterNormalized(std::int32_t index, double normalised) {
    if (!std::isfinite(normalised)) return;
    // Clamped again for callers that pass a normalised value directly, then narrowed because
    // setParameter takes a float.
    effect_->setParameter(effect_, index, static_cast<float>(std::clamp(normalised, 0.0, 1.0)));
}

double HostedEffect::parameterValue(std::int32_t index) const {
    // The shared slider store is indexed by the record's own number, not by the VST parameter
    // index.
    return wrapper_->effect()->sharedSliders.Get(parameter(index).number);
}

double HostedEffect::normalisedValue(std::int32_t index) const { return effect_->getParameter(effect_, index); }

std::string HostedEffect::effectName() {
    char text[kTextBuffer] = {};
    dispatch(effGetEffectName, 0, 0, text);
    return text;
}

std::string HostedEffect::vendorName() {
    char text[kTextBuffer] = {};
    dispatch(effGetVendorString, 0, 0, text);
    return text;
}

std::uint32_t HostedEffect::saveState(const void** data) {
    void* chunk = nullptr;
    const VstIntPtr bytes = dispatch(effGetChunk, 0, 0, &chunk);
    *data = chunk;
    // A null chunk or a size of 0 or less both report 0 bytes, so callers treat 0 as nothing saved
    // even though *data was still written.
    return chunk && bytes > 0 ? static_cast<std::uint32_t>(bytes) : 0;
}

void HostedEffect::restoreState(const void* data, std::uint32_t bytes) {
    // The wrapper copies the bytes before it reads them.
    dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes), const_cast<void*>(data));
}

bool HostedEffect::openEditor(std::uintptr_t parent) {
    // The X window id travels as the pointer argument; a nonzero answer means the editor opened.
    return dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)) != 0;
}

void HostedEffect::idleEditor() { dispatch(effEditIdle); }

void HostedEffect::closeEditor() { dispatch(effEditClose); }

std::uintptr_t HostedEffect::editorWindow() const {
    // Each link may be missing while the editor is closed, so every step is checked before the
    // next.
    const VUvAZEditor* editor = EditorOf(wrapper_);
    const CFrame* frame = editor ? editor->getFrame() : nullptr;
    return frame ? frame->nativeWindow() : 0;
}

int HostedEffect::editorEventDescriptor() const {
    const VUvAZEditor* editor = EditorOf(wrapper_);
    const CFrame* frame = editor ? editor->getFrame() : nullptr;
    return frame ? frame->eventDescriptor() : -1;
}

// Any nonzero mouse capture word counts as pressed.
bool HostedEffect::editorPressed() const { return wrapper_->effect()->mouseCap != 0; }

std::int32_t HostedEffect::editorWidth() const {
    const VUvAZEditor* editor = EditorOf(wrapper_);
    return editor ? editor->width() : 0;
}

std::int32_t HostedEffect::editorHeight() const {
    const VUvAZEditor* editor = EditorOf(wrapper_);
    return editor ? editor->height() : 0;
}

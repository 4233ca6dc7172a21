/*
 * Implements the host-facing instance: most VST requests go to the matching callback-table entry
 * and are skipped when that entry is null. The wrapper keeps only the state the protocol needs: a
 * MIDI ring filled by processEvents and drained by readMidi, the thread of the last block, a
 * requested latency applied at editor idle, and a running flag under a mutex. The constructor
 * calls EffectCreate; the destructor releases cached fonts, then calls EffectDestroy.
 */
#include "shell/VUvAZ.h"

#include <cstring>

#include "gui/CFontDesc.h"
#include "runtime/Platform.h"
#include "runtime/TMorva.h"
#include "shell/EditorExtension.h"
#include "shell/TextLimits.h"
#include "vst/SpindrelExtensions.h"

namespace {

// The only capability we claim; compared including the terminating zero so
// that longer texts with the same start don't match.
constexpr char kReceiveMidi[] = "receiveVstMidiEvent";

}  // namespace

// The MIDI ring is allocated at full size up front, so processEvents only copies into it.
VUvAZ::VUvAZ(TMorva* effect, const TVeSTCallbacks& callbacks, audioMasterCallback audioMaster, VstInt32 numPrograms,
             VstInt32 numParams)
    : AudioEffectX(audioMaster, numPrograms, numParams),
      effect_(effect),
      midiRing_(kMidiRingSize, VstMidiEvent{}),
      callbacks_(callbacks) {
    canProcessReplacing(true);
    canDoubleReplacing(true);
    // Runs after the base class and all members exist, since EffectCreate calls back into this
    // wrapper for counts, ID, delay and editor.
    if (callbacks_.EffectCreate) callbacks_.EffectCreate(this);
    // Seeded from the delay EffectCreate set, so the first editor idle finds no difference and
    // does not call ioChanged.
    requestedDelay_.store(cEffect.initialDelay, std::memory_order_relaxed);
}

VstIntPtr VUvAZ::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    // Editor idle arrives on the user-interface thread, the one place the descriptor changes: a
    // block reporting 64 while the descriptor holds 0 is applied here once, after which the two
    // match.
    if (opcode == effEditIdle) {
        const std::int32_t requested = requestedDelay_.load(std::memory_order_relaxed);
        if (requested != cEffect.initialDelay) {
            setInitialDelay(requested);
            ioChanged();
        }
    }
    return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}

void VUvAZ::requestInitialDelay(std::int32_t samples) { requestedDelay_.store(samples, std::memory_order_relaxed); }

VUvAZ::~VUvAZ() {
    // Each cached font is released with forget and its slot nulled before the effect is destroyed.
    for (CFontDesc*& font : fontCache) {
        if (font) font->forget();
        font = nullptr;
    }
    if (callbacks_.EffectDestroy) callbacks_.EffectDestroy(this);
    effect_ = nullptr;
}

void VUvAZ::open() {
    if (callbacks_.EffectOpen) callbacks_.EffectOpen(this);
}

void VUvAZ::close() {
    if (callbacks_.EffectClose) callbacks_.EffectClose(this);
}

void VUvAZ::suspend() {
    // running_ drops only after the suspend callback returns, so a seed request cannot succeed
    // before then.
    if (callbacks_.EffectSuspend) callbacks_.EffectSuspend(this);
    const std::lock_guard<std::mutex> lock(runningLock_);
    running_ = false;
}

void VUvAZ::resume() {
    {
        // Set before the base resume and the resume callback, so a seed request arriving during
        // resume is refused.
        const std::lock_guard<std::mutex> lock(runningLock_);
        running_ = true;
    }
    AudioEffectX::resume();
    if (callbacks_.EffectResume) callbacks_.EffectResume(this);
}

void VUvAZ::setProgramName(const char* name) {
    if (name && callbacks_.EffectSetProgramName) callbacks_.EffectSetProgramName(this, name);
}

void VUvAZ::getProgramName(char* name) {
    if (name && callbacks_.EffectGetProgramName) callbacks_.EffectGetProgramName(this, name);
}

bool VUvAZ::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) {
    return text && callbacks_.EffectGetProgramNameIndexed &&
           callbacks_.EffectGetProgramNameIndexed(this, category, index, text);
}

void VUvAZ::setParameter(VstInt32 index, float value) {
    if (callbacks_.EffectSetParameter) callbacks_.EffectSetParameter(this, index, value);
}

float VUvAZ::getParameter(VstInt32 index) {
    return callbacks_.EffectGetParameter ? callbacks_.EffectGetParameter(this, index) : 0.0f;
}

void VUvAZ::getParameterLabel(VstInt32 index, char* text) {
    if (text && callbacks_.EffectGetParameterLabel) callbacks_.EffectGetParameterLabel(this, index, text);
}

void VUvAZ::getParameterDisplay(VstInt32 index, char* text) {
    if (text && callbacks_.EffectGetParameterDisplay) callbacks_.EffectGetParameterDisplay(this, index, text);
}

void VUvAZ::getParameterName(VstInt32 index, char* text) {
    if (text && callbacks_.EffectGetParameterName) callbacks_.EffectGetParameterName(this, index, text);
}

void VUvAZ::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
    // Recorded before the effect runs, so onAudioThread follows the host if it moves processing to
    // another thread.
    audioThread_.store(CurrentThreadId(), std::memory_order_relaxed);
    if (callbacks_.EffectProcessReplacing) callbacks_.EffectProcessReplacing(this, inputs, outputs, frames);
}

void VUvAZ::processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) {
    audioThread_.store(CurrentThreadId(), std::memory_order_relaxed);
    if (callbacks_.EffectProcessDoubleReplacing) callbacks_.EffectProcessDoubleReplacing(this, inputs, outputs, frames);
}

bool VUvAZ::onAudioThread() const { return audioThread_.load(std::memory_order_relaxed) == CurrentThreadId(); }

VstInt32 VUvAZ::getChunk(void** data, bool isPreset) {
    return data && callbacks_.EffectGetChunk ? callbacks_.EffectGetChunk(this, data, isPreset) : 0;
}

VstInt32 VUvAZ::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
    if (!data || byteSize < 0 || !callbacks_.EffectSetChunk) return byteSize;
    return callbacks_.EffectSetChunk(this, data, byteSize, isPreset);
}

VstInt32 VUvAZ::processEvents(VstEvents* events) {
    if (!events) return 0;
    // The record declares room for two events; hosts append numEvents of them.
    VstEvent* const* const list = events->events;
    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = list[i];
        if (!event || event->type != kVstMidiType) continue;
        // The event is copied so readMidi can read it after this call.
        std::memcpy(&midiRing_[static_cast<std::size_t>(midiWriteIndex_)], event, sizeof(VstMidiEvent));
        if (++midiWriteIndex_ >= kMidiRingSize) midiWriteIndex_ = 0;
    }
    return 1;
}

bool VUvAZ::readMidi(std::int32_t& deltaFrames, std::int32_t& status, std::int32_t& data1, std::int32_t& data2) {
    if (midiReadIndex_ == midiWriteIndex_) {
        deltaFrames = status = data1 = data2 = 0;
        return false;
    }
    const VstMidiEvent& event = midiRing_[static_cast<std::size_t>(midiReadIndex_)];
    deltaFrames = event.deltaFrames;
    // Each MIDI byte is read as a signed char, so a status byte 0x90 comes back as -112, not 144.
    status = static_cast<signed char>(event.midiData[0]);
    data1 = static_cast<signed char>(event.midiData[1]);
    data2 = static_cast<signed char>(event.midiData[2]);
    if (++midiReadIndex_ >= kMidiRingSize) midiReadIndex_ = 0;
    return true;
}

VstIntPtr VUvAZ::canDo(const char* text) {
    // Only an exact match says yes; null and every other text get -1.
    if (text && std::strcmp(text, kReceiveMidi) == 0)
        return cEffect.flags | effFlagsIsSynth;  // a positive "yes" that is not 1: no wantEvents request
    return -1;
}

// These getters pass the buffer on without a null test; the effect entries test it themselves.
bool VUvAZ::getEffectName(char* name) {
    return callbacks_.EffectGetEffectName && callbacks_.EffectGetEffectName(this, name);
}

bool VUvAZ::getVendorString(char* text) {
    return callbacks_.EffectGetVendorString && callbacks_.EffectGetVendorString(this, text);
}

bool VUvAZ::getProductString(char* text) {
    return callbacks_.EffectGetProductString && callbacks_.EffectGetProductString(this, text);
}

VstInt32 VUvAZ::getVendorVersion() {
    return callbacks_.EffectGetVendorVersion ? callbacks_.EffectGetVendorVersion(this) : 0;
}

VstIntPtr VUvAZ::vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    // A reseed needs the instance suspended, and the lock keeps resume and suspend waiting until
    // it finishes; a running instance, a missing effect or a refused reseed gives 0.
    if (index == kSpindrelNoiseSeedTag) {
        const std::lock_guard<std::mutex> lock(runningLock_);
        return !running_ && effect_ && effect_->ReseedNoise(static_cast<std::uint32_t>(value)) ? 1 : 0;
    }
    // Every other index goes to the editor extension, which answers 0 for requests that are not
    // its own.
    return VeSTVendorSpecific(this, index, value, ptr, opt);
}

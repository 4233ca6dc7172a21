/*
 * Routes the VST 2.x extension requests that a host sends through the dispatcher to overridable
 * virtual methods, turning their bool answers into 1 or 0 and falling back to the base class
 * dispatcher for any opcode not listed. Requests for names, strings, events and capabilities
 * answer 0 without calling the method when ptr is null, and editor requests answer 0 when no
 * editor exists. The host-facing helpers (resume, getTimeInfo, hostVersion, ioChanged) each check
 * audioMaster first and answer 0 or null when the host gave no callback.
 */
#include "vst/AudioEffectX.h"

#include "vst/AEffEditor.h"

namespace {

// Key modifiers arrive in the float argument. A host's garbage there (NaN,
// huge values) must not reach an undefined float-to-integer conversion.
VstInt32 KeyModifiers(float opt) { return opt >= 0 && opt < 2147483648.0f ? static_cast<VstInt32>(opt) : 0; }

}  // namespace

// For effGetProgramNameIndexed the category arrives in value and the program index in index, so
// the two swap places when passed on.
VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    switch (opcode) {
        case effProcessEvents: return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
        case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
        case effGetProgramNameIndexed:
            return ptr && getProgramNameIndexed(static_cast<VstInt32>(value), index, static_cast<char*>(ptr)) ? 1 : 0;
        case effGetPlugCategory: return getPlugCategory();
        case effGetEffectName: return ptr && getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
        case effGetVendorString: return ptr && getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
        case effGetProductString: return ptr && getProductString(static_cast<char*>(ptr)) ? 1 : 0;
        case effGetVendorVersion: return getVendorVersion();
        case effCanDo: return ptr ? canDo(static_cast<const char*>(ptr)) : 0;
        case effGetTailSize: return getTailSize();
        case effGetVstVersion: return getVstVersion();
        case effEditKeyDown:
            // KeyModifiers keeps a value only if it lies in [0, 2^31): opt 3.0f gives 3, while NaN
            // fails both comparisons and gives 0.
            return editor && editor->onKeyDown(index, static_cast<VstInt32>(value), KeyModifiers(opt)) ? 1 : 0;
        case effEditKeyUp:
            return editor && editor->onKeyUp(index, static_cast<VstInt32>(value), KeyModifiers(opt)) ? 1 : 0;
        case effSetEditKnobMode: return editor && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
        case effGetCurrentMidiProgram: return getCurrentMidiProgram(index, ptr);
        case effGetSpeakerArrangement:
            // The input slot is carried in value as an integer and reinterpreted as a pointer; the
            // output slot comes in ptr.
            return getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                         static_cast<VstSpeakerArrangement**>(ptr))
                       ? 1
                       : 0;
        // Echoes the host's number back unchanged: a host sending 48000 gets 48000.
        case effSetTotalSampleToProcess: return value;
        case effVendorSpecific: return vendorSpecific(index, value, ptr, opt);
        // Base-class opcodes, and any unknown ones, are answered there.
        default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

void AudioEffectX::resume() {
    // canDo is virtual, so a subclass that answers 1 for this capability makes every resume, not
    // only the first, send audioMasterWantMidi with value 1.
    if (canDo("receiveVstMidiEvent") == 1 && audioMaster)
        audioMaster(&cEffect, audioMasterWantMidi, 0, 1, nullptr, 0.0f);
}

VstInt32 AudioEffectX::getPlugCategory() {
    // Example: flags 16 | 256 has the synth bit set and gives kPlugCategSynth (2); without it the
    // answer is kPlugCategUnknown (0), never kPlugCategEffect.
    return (cEffect.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}

bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** input, VstSpeakerArrangement** output) {
    // Both slots are cleared so a caller never reads stale pointers; returning false makes the
    // dispatcher answer 0.
    if (input) *input = nullptr;
    if (output) *output = nullptr;
    return false;
}

VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter) {
    if (!audioMaster) return nullptr;
    // filter travels in the value argument; a host answer of 0 becomes a null pointer, which
    // callers must check.
    return reinterpret_cast<VstTimeInfo*>(audioMaster(&cEffect, audioMasterGetTime, 0, filter, nullptr, 0.0f));
}

VstIntPtr AudioEffectX::hostVersion() {
    return audioMaster ? audioMaster(&cEffect, audioMasterVersion, 0, 0, nullptr, 0.0f) : 0;
}

bool AudioEffectX::ioChanged() {
    // Any nonzero host answer counts as accepted.
    return audioMaster && audioMaster(&cEffect, audioMasterIOChanged, 0, 0, nullptr, 0.0f) != 0;
}

/*
 * Adapts the host-facing AEffect record to an AudioEffect object. The constructor fills the record
 * with static entry functions and a back pointer to the instance. Each entry recovers the instance
 * from that pointer and forwards to a virtual method, while dispatcher() maps opcodes to those
 * methods. effClose is special: the entry runs the dispatch, then deletes the instance, which also
 * deletes any editor it holds.
 */
#include "vst/AudioEffect.h"

#include "vst/AEffEditor.h"

namespace {

// A null record, or one whose object is null, gives null, and each entry below then does nothing
// or answers 0.
AudioEffect* instanceOf(AEffect* effect) { return effect ? static_cast<AudioEffect*>(effect->object) : nullptr; }

VstIntPtr dispatchEntry(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    AudioEffect* instance = instanceOf(effect);
    if (!instance) return 0;
    // close() runs through dispatcher() before delete, so the effect can clean up while still
    // whole.
    if (opcode == effClose) {
        // The instance ends here: the host must not touch the record again.
        instance->dispatcher(opcode, index, value, ptr, opt);
        delete instance;
        return 1;
    }
    return instance->dispatcher(opcode, index, value, ptr, opt);
}

void processEntry(AEffect*, float**, float**, VstInt32) {
    // The accumulating process is deprecated; hosts use the replacing paths.
}

void processReplacingEntry(AEffect* effect, float** inputs, float** outputs, VstInt32 frames) {
    if (AudioEffect* instance = instanceOf(effect)) instance->processReplacing(inputs, outputs, frames);
}

void processDoubleReplacingEntry(AEffect* effect, double** inputs, double** outputs, VstInt32 frames) {
    if (AudioEffect* instance = instanceOf(effect)) instance->processDoubleReplacing(inputs, outputs, frames);
}

void setParameterEntry(AEffect* effect, VstInt32 index, float value) {
    if (AudioEffect* instance = instanceOf(effect)) instance->setParameter(index, value);
}

float getParameterEntry(AEffect* effect, VstInt32 index) {
    AudioEffect* instance = instanceOf(effect);
    return instance ? instance->getParameter(index) : 0.0f;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : audioMaster(master), numPrograms(programs), numParams(params) {
    // cEffect was value-initialised, so any field not set here, such as initialDelay, starts at
    // zero.
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEntry;
    cEffect.process = processEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    // The flag assignment replaces all flags; setEditor and the descriptor setters later add or
    // clear single bits.
    cEffect.flags = effFlagsCanReplacing;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = 0x4e6f4566;  // 'NoEf': a placeholder until the effect sets its own
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
    cEffect.processDoubleReplacing = processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect() { delete editor; }

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    // The editor flag follows whether an editor is present, so passing null clears it.
    setFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffect::setFlag(VstInt32 flag, bool state) {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

void AudioEffect::setProgram(VstInt32 program) {
    // An out-of-range program is ignored and curProgram keeps its value; with numPrograms 0 every
    // call is ignored.
    if (program >= 0 && program < numPrograms) curProgram = program;
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    switch (opcode) {
        case effOpen: open(); return 0;
        case effClose: close(); return 0;
        // The program number arrives in `value`, not `index`.
        case effSetProgram: setProgram(static_cast<VstInt32>(value)); return 0;
        case effGetProgram: return getProgram();
        case effSetProgramName:
            if (ptr) setProgramName(static_cast<const char*>(ptr));
            return 0;
        case effGetProgramName:
            if (ptr) getProgramName(static_cast<char*>(ptr));
            return 0;
        case effGetParamLabel:
            if (ptr) getParameterLabel(index, static_cast<char*>(ptr));
            return 0;
        case effGetParamDisplay:
            if (ptr) getParameterDisplay(index, static_cast<char*>(ptr));
            return 0;
        case effGetParamName:
            if (ptr) getParameterName(index, static_cast<char*>(ptr));
            return 0;
        case effSetSampleRate: setSampleRate(opt); return 0;
        case effSetBlockSize: setBlockSize(static_cast<VstInt32>(value)); return 0;
        case effMainsChanged:
            // Any non-zero value means the mains are on and resumes; zero suspends.
            if (value)
                resume();
            else
                suspend();
            return 0;
        case effEditGetRect:
            // Without an editor or an output pointer the host gets 0.
            if (!editor || !ptr) return 0;
            return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        case effEditOpen: return editor && editor->open(ptr) ? 1 : 0;
        case effEditClose:
            if (editor) editor->close();
            return 0;
        case effEditIdle:
            if (editor) editor->idle();
            return 0;
        case effIdentify: return kVstIdentify;
        // A non-zero index asks for a preset (one program) rather than the whole bank; a null
        // pointer answers 0.
        case effGetChunk: return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
        case effSetChunk:
            // A null pointer or a negative size is handed back unchanged instead of calling
            // setChunk.
            if (!ptr || value < 0) return value;
            return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
        default: return 0;
    }
}

// The base of a VST 2.4 plug-in instance: owns the AEffect record the host
// sees, routes the host's calls to virtual operations and holds the basic
// host-given state (sample rate, block size, program, editor).
#pragma once

#include "vst/vst_abi.h"

class AEffEditor;

// Subclasses override the virtual methods; the AEffect record built in the constructor forwards
// host calls to them through dispatcher() and the entry functions.
class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // The pointer the host keeps; its object field points back at this instance.
    AEffect* getAeffect() { return &cEffect; }
    const AEffect* getAeffect() const { return &cEffect; }
    audioMasterCallback getMaster() const { return audioMaster; }

    // Opcodes it doesn't handle answer 0.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    // Life cycle.
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    // Programs.
    virtual void setProgram(VstInt32 program);
    // Only setProgram changes curProgram, and only within 0..numPrograms-1.
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgramName(const char* name) {}
    virtual void getProgramName(char* name) {}

    // Parameters.
    virtual void setParameter(VstInt32 index, float value) {}
    virtual float getParameter(VstInt32 index) { return 0.0f; }
    virtual void getParameterLabel(VstInt32 index, char* text) {}
    virtual void getParameterDisplay(VstInt32 index, char* text) {}
    virtual void getParameterName(VstInt32 index, char* text) {}

    // Host settings, stored as given; the effect reads them later.
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 size) { blockSize = size; }
    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }

    // State.
    virtual VstInt32 getChunk(void** data, bool isPreset) { return 0; }
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) { return 0; }

    // Audio.
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 frames) {}
    virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) {}

    // Descriptor.
    void setNumInputs(VstInt32 count) { cEffect.numInputs = count; }
    void setNumOutputs(VstInt32 count) { cEffect.numOutputs = count; }
    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
    void canProcessReplacing(bool state) { setFlag(effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state) { setFlag(effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state) { setFlag(effFlagsProgramChunks, state); }
    void isSynth(bool state) { setFlag(effFlagsIsSynth, state); }

    // Editor; the instance owns it.
    void setEditor(AEffEditor* newEditor);
    AEffEditor* getEditor() const { return editor; }

protected:
    audioMasterCallback audioMaster;
    // Deleted by the destructor; null means no editor, and dispatcher() then answers editor
    // opcodes with 0.
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    VstInt32 blockSize = 1024;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram = 0;
    // Value-initialised, so fields the constructor leaves alone are zero.
    AEffect cEffect{};

private:
    // Sets or clears one bit in cEffect.flags.
    void setFlag(VstInt32 flag, bool state);
};

// The VST 2.x extensions of the base: names, capabilities, events, time
// information and the remaining dispatcher requests with their standard
// answers.
#pragma once

#include "vst/AudioEffect.h"

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // Asks the host whether it wants MIDI; only an answer of exactly 1 to our
    // own capability question counts as yes.
    void resume() override;

    virtual VstInt32 processEvents(VstEvents* events) { return 0; }
    virtual VstIntPtr canDo(const char* text) { return 0; }
    virtual bool getEffectName(char* name) { return false; }
    virtual bool getVendorString(char* text) { return false; }
    virtual bool getProductString(char* text) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) { return false; }
    virtual bool canParameterBeAutomated(VstInt32 index) { return true; }
    virtual VstInt32 getPlugCategory();
    virtual VstInt32 getTailSize() { return 0; }
    virtual VstInt32 getVstVersion() { return kVstVersion; }
    virtual VstInt32 getCurrentMidiProgram(VstInt32 channel, void* program) { return -1; }
    virtual bool getSpeakerArrangement(VstSpeakerArrangement** input, VstSpeakerArrangement** output);
    // Requests outside the standard, told apart by index; 0 for any not understood.
    virtual VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) { return 0; }

    // Host requests. Each answers 0 / null when the host gives nothing.
    VstTimeInfo* getTimeInfo(VstInt32 filter);
    VstIntPtr hostVersion();
    // Tells the host that inputs, outputs or the latency changed; hosts ask
    // this from their user-interface thread only.
    bool ioChanged();
};

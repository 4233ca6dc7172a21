// The editor object a plug-in hands the host's editor requests to.
#pragma once

#include "vst/vst_abi.h"

// Only a pointer to the effect is stored here, so a declaration is enough.
class AudioEffect;

class AEffEditor {
public:
    // The effect is not deleted by the editor; AudioEffect deletes its editor instead.
    explicit AEffEditor(AudioEffect* effect) : effect_(effect) {}
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    AudioEffect* getEffect() const { return effect_; }

    // AudioEffect's dispatcher turns the result into 1 or 0 for effEditGetRect and only calls this
    // with a non-null pointer.
    virtual bool getRect(ERect** rect) = 0;
    virtual bool open(void* parentWindow) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void idle() {}
    // These key and knob hooks answer false unless an editor overrides them.
    virtual bool onKeyDown(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) { return false; }
    virtual bool onKeyUp(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) { return false; }
    virtual bool setKnobMode(VstInt32 mode) { return false; }

private:
    AudioEffect* effect_;
};

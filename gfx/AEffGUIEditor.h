// An editor whose window is a framework frame: it keeps the frame while the
// editor is open, the rectangle the host asks for, and passes idle calls
// and keys on to the frame. Subclasses build the frame in open().
#pragma once

#include "gui/CFrame.h"
#include "gui/SharedPointer.h"
#include "vst/AEffEditor.h"

class AEffGUIEditor : public AEffEditor {
public:
    AEffGUIEditor(AudioEffect* effect, const ERect& rect) : AEffEditor(effect), rect_(rect) {}

    // Points the host at the editor's rectangle; false for a null place.
    bool getRect(ERect** rect) override;
    bool isOpen() const override { return static_cast<bool>(frame_); }
    // The frame's idle: its pending events, then its paint if one is due.
    void idle() override;
    // True when the frame's views handled the key.
    bool onKeyDown(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) override;
    bool onKeyUp(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) override;

    // Null while closed.
    CFrame* getFrame() const { return frame_.get(); }

protected:
    ERect rect_;
    SharedPointer<CFrame> frame_;
};

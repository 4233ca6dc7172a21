/*
 * Passes the host's idle and key calls to the frame only while a frame exists; getRect hands out
 * the editor's own rectangle.
 */
#include "gfx/AEffGUIEditor.h"

bool AEffGUIEditor::getRect(ERect** rect) {
    if (!rect) return false;
    *rect = &rect_;
    return true;
}

void AEffGUIEditor::idle() {
    if (frame_) frame_->idle();
}

bool AEffGUIEditor::onKeyDown(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) {
    // A key counts as handled only for a positive frame result.
    return frame_ && frame_->onKeyDown({character, virtualKey, modifiers}) > 0;
}

bool AEffGUIEditor::onKeyUp(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) {
    return frame_ && frame_->onKeyUp({character, virtualKey, modifiers}) > 0;
}

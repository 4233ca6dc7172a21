#include "gfx/VUvAZEditor.h"

#include "gfx/FrameBackendFactory.h"
#include "gfx/VUvAZView.h"

namespace {

ERect EditorRect(std::int32_t width, std::int32_t height) {
    return {0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)};
}

}  // namespace

VUvAZEditor::VUvAZEditor(AudioEffect* instance, VUvAZ* wrapper, const TVeSTCallbacks& callbacks, std::int32_t width,
                         std::int32_t height)
    : AEffGUIEditor(instance, EditorRect(width, height)),
      wrapper_(wrapper),
      callbacks_(callbacks),
      width_(width),
      height_(height) {}

bool VUvAZEditor::open(void* parentWindow) {
    close();
    std::unique_ptr<FrameBackend> backend = CreateFrameBackend(parentWindow, width_, height_);
    if (!backend) return false;
    const CRect size{0, 0, double(width_), double(height_)};
    frame_ = SharedPointer<CFrame>::adopt(new CFrame(size, std::move(backend)));
    view_ = new VUvAZView(size, *this);
    frame_->addView(view_);
    return true;
}

void VUvAZEditor::close() {
    // The view goes with the frame; forgetting it keeps a later redraw from
    // reaching a view that no longer exists. A press still held ends first,
    // so the effect doesn't go on dragging in a later editor.
    if (frame_) frame_->endPress();
    frame_ = {};
    view_ = nullptr;
}

void VUvAZEditor::idle() {
    if (view_ && frame_ && wrapper_ && callbacks_.EffectIdle) callbacks_.EffectIdle(wrapper_);
    AEffGUIEditor::idle();
}

bool VUvAZEditor::redraw() {
    if (!view_) return false;
    view_->invalid();
    return true;
}

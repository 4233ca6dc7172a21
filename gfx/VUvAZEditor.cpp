#include "gfx/VUvAZEditor.h"

#include "gfx/FrameBackendFactory.h"
#include "gfx/VUvAZView.h"
#include "shell/HostQueries.h"
#include "shell/VUvAZ.h"

namespace {

ERect EditorRect(std::int32_t width, std::int32_t height) {
    return {0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)};
}

}  // namespace

VUvAZEditor::VUvAZEditor(VUvAZ* wrapper, std::int32_t width, std::int32_t height)
    : AEffGUIEditor(wrapper, EditorRect(width, height)), wrapper_(wrapper), width_(width), height_(height) {}

bool VUvAZEditor::open(void* parentWindow) {
    close();
    std::unique_ptr<FrameBackend> backend = CreateFrameBackend(parentWindow, width_, height_);
    if (!backend) return false;
    const CRect size{0, 0, double(width_), double(height_)};
    frame_ = SharedPointer<CFrame>::adopt(new CFrame(size, std::move(backend)));
    view_ = new VUvAZView(size, wrapper_);
    frame_->addView(view_);
    return true;
}

void VUvAZEditor::close() {
    // The view goes with the frame; forgetting it keeps a later redraw from
    // reaching a view that no longer exists.
    frame_ = {};
    view_ = nullptr;
}

void VUvAZEditor::idle() {
    if (view_ && frame_ && wrapper_ && wrapper_->callbacks().EffectIdle) wrapper_->callbacks().EffectIdle(wrapper_);
    AEffGUIEditor::idle();
}

bool VUvAZEditor::redraw() {
    if (!view_) return false;
    view_->invalid();
    return true;
}

bool VeSTCreateEditor(VUvAZ* wrapper, std::int32_t width, std::int32_t height) {
    if (!wrapper || wrapper->getEditor()) return false;
    wrapper->setEditor(new VUvAZEditor(wrapper, width, height));
    return true;
}

bool VeSTRedraw(VUvAZ* wrapper) {
    auto* editor = wrapper ? static_cast<VUvAZEditor*>(wrapper->getEditor()) : nullptr;
    return editor && editor->redraw();
}

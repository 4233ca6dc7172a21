#include "gfx/VUvAZEditor.h"

#include "shell/HostQueries.h"
#include "shell/VUvAZ.h"

VUvAZEditor::VUvAZEditor(VUvAZ* wrapper, std::int32_t width, std::int32_t height)
    : AEffEditor(wrapper),
      wrapper_(wrapper),
      rect_{0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)},
      width_(width),
      height_(height) {}

bool VUvAZEditor::getRect(ERect** rect) {
    if (!rect) return false;
    *rect = &rect_;
    return true;
}

bool VUvAZEditor::open(void* parentWindow) { return false; }

void VUvAZEditor::close() {}

bool VUvAZEditor::redraw() { return false; }

bool VeSTCreateEditor(VUvAZ* wrapper, std::int32_t width, std::int32_t height) {
    if (!wrapper || wrapper->getEditor()) return false;
    wrapper->setEditor(new VUvAZEditor(wrapper, width, height));
    return true;
}

bool VeSTRedraw(VUvAZ* wrapper) {
    auto* editor = wrapper ? static_cast<VUvAZEditor*>(wrapper->getEditor()) : nullptr;
    return editor && editor->redraw();
}

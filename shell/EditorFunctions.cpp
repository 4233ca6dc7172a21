/*
 * Creates one editor per wrapper and later finds it again by casting the wrapper's stored editor
 * back to its own type, so lookups and redraws use the same object.
 */
#include "shell/EditorFunctions.h"

#include "gfx/VUvAZEditor.h"
#include "runtime/HostQueries.h"
#include "shell/VUvAZ.h"

bool VeSTCreateEditor(VUvAZ* wrapper, std::int32_t width, std::int32_t height) {
    if (!wrapper || wrapper->getEditor()) return false;
    wrapper->setEditor(new VUvAZEditor(wrapper, wrapper, wrapper->callbacks(), width, height));
    return true;
}

VUvAZEditor* EditorOf(VUvAZ* wrapper) { return wrapper ? dynamic_cast<VUvAZEditor*>(wrapper->getEditor()) : nullptr; }

bool VeSTRedraw(VUvAZ* wrapper) {
    VUvAZEditor* editor = EditorOf(wrapper);
    // False without a wrapper or editor; otherwise whatever the editor's redraw reports.
    return editor && editor->redraw();
}

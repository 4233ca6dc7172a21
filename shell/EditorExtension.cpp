/*
 * Answers the vendor-specific host call carrying the extension tag by driving the editor without a
 * window: opening it on a headless parent, copying its offscreen picture into the caller's pixel
 * buffer, passing it mouse events, or closing it. The record behind the pointer is accepted only
 * if its leading size field equals this build's record size. Each action returns 1 on success and
 * 0 otherwise, as does a foreign tag, a null pointer or a wrapper without an editor.
 */
#include "shell/EditorExtension.h"

#include <cstring>

#include "gfx/VUvAZEditor.h"
#include "gui/HeadlessBackend.h"
#include "shell/EditorFunctions.h"
#include "vst/SpindrelExtensions.h"

namespace {

// Fails when the editor is already open; on success reports its size in the request, which Render
// then requires.
bool Open(VUvAZEditor& editor, HeadlessEditorRequest& request) {
    if (editor.isOpen() || !editor.open(HeadlessParent())) return false;
    request.width = editor.width();
    request.height = editor.height();
    return true;
}

// Example: a 200 by 100 picture needs a request naming exactly 200 and 100 and at least 200*100*4
// = 80000 bytes; the 64-bit product avoids overflow.
bool Render(VUvAZEditor& editor, const HeadlessEditorRequest& request) {
    CFrame* frame = editor.getFrame();
    if (!frame || !request.pixels) return false;
    const CDrawContext& picture = frame->offscreen();
    if (request.width != picture.width() || request.height != picture.height()) return false;
    const std::uint64_t bytes = std::uint64_t(picture.width()) * std::uint64_t(picture.height()) * 4;
    if (request.pixelBytes < bytes) return false;
    // Invalidating the whole frame before idle makes idle repaint all of it, so the copied pixels
    // hold a full fresh picture.
    frame->invalidate();
    editor.idle();
    std::memcpy(request.pixels, frame->offscreen().pixels(), bytes);
    return true;
}

// The point goes to the frame unchanged; any action other than the three mouse ones returns false.
bool Mouse(VUvAZEditor& editor, const HeadlessEditorRequest& request) {
    CFrame* frame = editor.getFrame();
    if (!frame) return false;
    const CPoint where{request.x, request.y};
    switch (request.action) {
        case HeadlessEditorAction::MouseDown: frame->onMouseDown(where, request.buttons); return true;
        case HeadlessEditorAction::MouseUp: frame->onMouseUp(where, request.buttons); return true;
        case HeadlessEditorAction::MouseMoved: frame->onMouseMoved(where, request.buttons); return true;
        default: return false;
    }
}

}  // namespace

VstIntPtr VeSTVendorSpecific(VUvAZ* wrapper, VstInt32 index, VstIntPtr, void* ptr, float) {
    if (!wrapper || index != kSpindrelExtensionTag || !ptr) return 0;
    auto& request = *static_cast<HeadlessEditorRequest*>(ptr);
    // Read the size alone first: a foreign record may be shorter than ours.
    std::int32_t size = 0;
    // The size is copied out alone so that nothing beyond the first four bytes is read before the
    // record is known to be this layout.
    std::memcpy(&size, ptr, sizeof size);
    if (size != static_cast<std::int32_t>(sizeof(HeadlessEditorRequest))) return 0;
    VUvAZEditor* editor = EditorOf(wrapper);
    if (!editor) return 0;
    switch (request.action) {
        case HeadlessEditorAction::Open: return Open(*editor, request) ? 1 : 0;
        case HeadlessEditorAction::Render: return Render(*editor, request) ? 1 : 0;
        case HeadlessEditorAction::MouseDown:
        case HeadlessEditorAction::MouseUp:
        case HeadlessEditorAction::MouseMoved: return Mouse(*editor, request) ? 1 : 0;
        // Close answers 1 whether or not the editor was open.
        case HeadlessEditorAction::Close: editor->close(); return 1;
    }
    // Reached for action values outside the enumeration.
    return 0;
}

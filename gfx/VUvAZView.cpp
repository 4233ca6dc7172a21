/*
 * Connects the single view to the effect: draw lends the frame's context to the editor around
 * EffectDraw, and each mouse and key handler forwards its event through the callback table,
 * skipping a missing entry or a null wrapper.
 */
#include "gfx/VUvAZView.h"

#include "gfx/VUvAZEditor.h"

namespace {

// Positive, so the frame treats every event as taken: an accepted press makes this view the mouse
// owner, and a key stops here.
constexpr std::int32_t kHandled = 1;

}  // namespace

void VUvAZView::draw(CDrawContext* context) {
    const TVeSTCallbacks& table = editor_.callbacks();
    if (!editor_.wrapper() || !table.EffectDraw) return;
    const CRect& size = getViewSize();
    // Set only for this call so the wrapper's drawing functions find it; clearing it afterwards
    // keeps them from drawing after the paint.
    editor_.setDrawContext(context);
    table.EffectDraw(editor_.wrapper(), static_cast<std::int32_t>(size.right - size.left),
                     static_cast<std::int32_t>(size.bottom - size.top));
    editor_.setDrawContext(nullptr);
}

std::int32_t VUvAZView::onMouseDown(const CPoint& where, std::int32_t buttons) {
    if (editor_.wrapper() && editor_.callbacks().EffectMouseDown)
        editor_.callbacks().EffectMouseDown(editor_.wrapper(), where.x, where.y, buttons);
    return kHandled;
}

std::int32_t VUvAZView::onMouseUp(const CPoint& where, std::int32_t buttons) {
    if (editor_.wrapper() && editor_.callbacks().EffectMouseUp)
        editor_.callbacks().EffectMouseUp(editor_.wrapper(), where.x, where.y, buttons);
    return kHandled;
}

std::int32_t VUvAZView::onMouseMoved(const CPoint& where, std::int32_t buttons) {
    if (editor_.wrapper() && editor_.callbacks().EffectMouseMoved)
        editor_.callbacks().EffectMouseMoved(editor_.wrapper(), where.x, where.y, buttons);
    return kHandled;
}

std::int32_t VUvAZView::onKeyDown(const KeyEvent& key) {
    if (editor_.wrapper() && editor_.callbacks().EffectKeyDown)
        editor_.callbacks().EffectKeyDown(editor_.wrapper(), key.character, key.modifiers, key.virtualKey);
    return kHandled;
}

std::int32_t VUvAZView::onKeyUp(const KeyEvent& key) {
    if (editor_.wrapper() && editor_.callbacks().EffectKeyUp)
        editor_.callbacks().EffectKeyUp(editor_.wrapper(), key.character, key.modifiers, key.virtualKey);
    return kHandled;
}

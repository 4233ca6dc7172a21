#include "gfx/VUvAZView.h"

#include "shell/VUvAZ.h"

namespace {

constexpr std::int32_t kHandled = 1;

}  // namespace

void VUvAZView::draw(CDrawContext* context) {
    if (!wrapper_ || !wrapper_->callbacks().EffectDraw) return;
    const CRect& size = getViewSize();
    wrapper_->drawContext = context;
    wrapper_->callbacks().EffectDraw(wrapper_, static_cast<std::int32_t>(size.right - size.left),
                                     static_cast<std::int32_t>(size.bottom - size.top));
    wrapper_->drawContext = nullptr;
}

std::int32_t VUvAZView::onMouseDown(const CPoint& where, std::int32_t buttons) {
    if (wrapper_ && wrapper_->callbacks().EffectMouseDown)
        wrapper_->callbacks().EffectMouseDown(wrapper_, where.x, where.y, buttons);
    return kHandled;
}

std::int32_t VUvAZView::onMouseUp(const CPoint& where, std::int32_t buttons) {
    if (wrapper_ && wrapper_->callbacks().EffectMouseUp)
        wrapper_->callbacks().EffectMouseUp(wrapper_, where.x, where.y, buttons);
    return kHandled;
}

std::int32_t VUvAZView::onMouseMoved(const CPoint& where, std::int32_t buttons) {
    if (wrapper_ && wrapper_->callbacks().EffectMouseMoved)
        wrapper_->callbacks().EffectMouseMoved(wrapper_, where.x, where.y, buttons);
    return kHandled;
}

std::int32_t VUvAZView::onKeyDown(const KeyEvent& key) {
    if (wrapper_ && wrapper_->callbacks().EffectKeyDown)
        wrapper_->callbacks().EffectKeyDown(wrapper_, key.character, key.modifiers, key.virtualKey);
    return kHandled;
}

std::int32_t VUvAZView::onKeyUp(const KeyEvent& key) {
    if (wrapper_ && wrapper_->callbacks().EffectKeyUp)
        wrapper_->callbacks().EffectKeyUp(wrapper_, key.character, key.modifiers, key.virtualKey);
    return kHandled;
}

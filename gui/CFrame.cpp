/*
 * Holds the views, one draw context as big as the frame, and a platform back end. A paint happens
 * when the back end accepts a paint request, or otherwise at the next idle. Mouse input goes to
 * the view under the pointer, or to the view holding the mouse after an accepted press; keys go to
 * views in order until one handles them.
 */
#include "gui/CFrame.h"

#include <algorithm>

#include "gui/raster/PixelCoord.h"

namespace {

constexpr CColor kBackground{0, 0, 0, 255};

// Negative lengths become 0, so a reversed size gives an empty context.
int Extent(double length) { return std::max(0, gui::toPixel(length)); }

}  // namespace

CFrame::CFrame(const CRect& size, std::unique_ptr<FrameBackend> backend)
    : backend_(std::move(backend)), context_(Extent(size.width()), Extent(size.height())) {
    // Attaching lets the back end call into this frame.
    if (backend_) backend_->attach(this);
    // Asks for the first paint at once.
    invalidate();
}

CFrame::~CFrame() {
    // The back end is detached and destroyed before the views are let go, so no event or paint
    // reaches them meanwhile.
    if (backend_) backend_->attach(nullptr);
    backend_.reset();
    for (CView* view : views_) {
        view->setFrame(nullptr);
        view->forget();
    }
}

void CFrame::endPress() {
    // Saved because letGoOfMouse clears the owner; the owner then gets a mouse-up at the last
    // known position with no buttons.
    CView* const owner = mouseOwner_;
    letGoOfMouse();
    if (owner) owner->onMouseUp(lastMouse_, 0);
}

void CFrame::addView(CView* view) {
    if (!view) return;
    view->setFrame(this);
    views_.push_back(view);
    invalidate();
}

void CFrame::invalidate() {
    // A back end that accepts the request paints by its own route; otherwise the dirty flag waits
    // for idle.
    if (backend_ && backend_->requestPaint()) return;
    dirty_ = true;
}

void CFrame::idle() {
    if (backend_) backend_->pumpEvents();
    if (dirty_) paint();
}

void CFrame::paint() {
    // Cleared before drawing so an invalidation raised during the paint asks for another.
    dirty_ = false;
    const CRect whole{0, 0, double(context_.width()), double(context_.height())};
    context_.setClipRect(whole);
    context_.setFillColor(kBackground);
    context_.setFrameColor(kBackground);
    context_.drawRect(whole, kDrawFilledAndStroked);
    for (CView* view : views_) {
        // Each view is clipped to its own area.
        context_.setClipRect(view->getViewSize());
        view->draw(&context_);
    }
    context_.setClipRect(whole);
    if (backend_) backend_->present(context_.pixels(), context_.width(), context_.height());
}

CView* CFrame::viewAt(const CPoint& where) const {
    // The last view added lies on top.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if ((*it)->contains(where)) return *it;
    return nullptr;
}

void CFrame::letGoOfMouse() {
    if (!mouseOwner_) return;
    mouseOwner_ = nullptr;
    if (backend_) backend_->releaseMouse();
}

std::int32_t CFrame::onMouseDown(const CPoint& where, std::int32_t buttons) {
    lastMouse_ = where;
    // A press while a view holds the mouse goes to that view, and capture is taken only on the
    // first accepted press.
    CView* view = mouseOwner_ ? mouseOwner_ : viewAt(where);
    if (!view) return 0;
    const std::int32_t result = view->onMouseDown(where, buttons);
    if (result > 0 && !mouseOwner_) {
        mouseOwner_ = view;
        if (backend_) backend_->captureMouse();
    }
    return result;
}

std::int32_t CFrame::onMouseUp(const CPoint& where, std::int32_t buttons) {
    lastMouse_ = where;
    CView* view = mouseOwner_ ? mouseOwner_ : viewAt(where);
    const std::int32_t result = view ? view->onMouseUp(where, buttons) : 0;
    // The mouse is let go after every release, even when no view took it.
    letGoOfMouse();
    return result;
}

std::int32_t CFrame::onMouseMoved(const CPoint& where, std::int32_t buttons) {
    lastMouse_ = where;
    CView* view = mouseOwner_ ? mouseOwner_ : viewAt(where);
    return view ? view->onMouseMoved(where, buttons) : 0;
}

std::int32_t CFrame::onKeyDown(const KeyEvent& key) {
    // Keys go in the order views were added, unlike the pointer, which reaches the last-added view
    // first.
    for (CView* view : views_)
        if (const std::int32_t result = view->onKeyDown(key); result > 0) return result;
    return 0;
}

std::int32_t CFrame::onKeyUp(const KeyEvent& key) {
    for (CView* view : views_)
        if (const std::int32_t result = view->onKeyUp(key); result > 0) return result;
    return 0;
}

// The editor's window as the framework sees it: holds the views, paints them
// into an offscreen picture of its own size and hands that to its platform
// back end, and routes the back end's mouse and key events to the views.
//
// Painting is double-buffered: the offscreen picture is first filled and
// outlined in opaque black, then every view draws into it in the order they
// were added, then it is presented whole. Invalidation only marks the frame;
// the paint follows at the next idle (or when the system asks, for back ends
// that let it).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/CDrawContext.h"
#include "gui/CRect.h"
#include "gui/CReferenceCounter.h"
#include "gui/CView.h"
#include "gui/FrameBackend.h"

class CFrame : public CReferenceCounter {
public:
    // Attaches itself to the back end (which may be null: a frame that
    // paints into memory only) and asks for its first paint, as a window
    // that has just been shown.
    CFrame(const CRect& size, std::unique_ptr<FrameBackend> backend);

    // Takes over the caller's reference to the view.
    void addView(CView* view);

    // Asks for a repaint of the whole frame.
    void invalidate();
    bool isDirty() const { return dirty_; }

    // Pumps the back end's events, then paints if a repaint is due.
    void idle();
    // Paints now and presents the picture.
    void paint();
    // The last picture painted.
    const CDrawContext& offscreen() const { return context_; }
    // The back end's platform window; 0 for a frame without one.
    std::uintptr_t nativeWindow() const { return backend_ ? backend_->nativeWindow() : 0; }
    // The back end's event descriptor (gui/FrameBackend.h); -1 without one.
    int eventDescriptor() const { return backend_ ? backend_->eventDescriptor() : -1; }

    // Events in frame pixels, routed to the view under the point, or to the
    // view that holds the mouse since a handled press. Answers the view's
    // result, 0 when no view took it.
    std::int32_t onMouseDown(const CPoint& where, std::int32_t buttons);
    std::int32_t onMouseUp(const CPoint& where, std::int32_t buttons);
    std::int32_t onMouseMoved(const CPoint& where, std::int32_t buttons);
    // Offered to each view in turn until one handles it.
    std::int32_t onKeyDown(const KeyEvent& key);
    std::int32_t onKeyUp(const KeyEvent& key);

    // A view that holds the mouse gets a release where the mouse last was.
    // The frame's owner calls it before it lets a frame go mid-press (the
    // window that would report the release is going), while the views can
    // still act on it.
    void endPress();

protected:
    // Detaches from the back end, destroys it (and its window) and lets go
    // of the views.
    ~CFrame() override;

private:
    CView* viewAt(const CPoint& where) const;
    void letGoOfMouse();

    std::unique_ptr<FrameBackend> backend_;
    CDrawContext context_;
    std::vector<CView*> views_;  // one reference each
    CView* mouseOwner_ = nullptr;
    CPoint lastMouse_{};  // where the last mouse event happened
    bool dirty_ = false;
};

// A rectangle of a frame that draws itself and takes the frame's mouse and
// key events. Shared by reference count; a frame keeps one reference to
// each view it holds.
#pragma once

#include <cstdint>

#include "gui/CPoint.h"
#include "gui/CRect.h"
#include "gui/CReferenceCounter.h"

class CDrawContext;
class CFrame;

struct KeyEvent {
    std::int32_t character = 0;
    std::int32_t virtualKey = 0;
    std::int32_t modifiers = 0;
};

class CView : public CReferenceCounter {
public:
    explicit CView(const CRect& size) : size_(size) {}

    const CRect& getViewSize() const { return size_; }
    bool contains(const CPoint& where) const;

    // Draws into the frame's context, clipped to the view.
    virtual void draw(CDrawContext* context) {}

    // Points are frame pixels; buttons is the button word (gui/FrameBackend.h).
    // A positive answer means handled: after a handled press the frame sends
    // this view every move and the release, wherever the pointer is.
    virtual std::int32_t onMouseDown(const CPoint& where, std::int32_t buttons) { return 0; }
    virtual std::int32_t onMouseUp(const CPoint& where, std::int32_t buttons) { return 0; }
    virtual std::int32_t onMouseMoved(const CPoint& where, std::int32_t buttons) { return 0; }
    virtual std::int32_t onKeyDown(const KeyEvent& key) { return 0; }
    virtual std::int32_t onKeyUp(const KeyEvent& key) { return 0; }

    // Asks the frame holding the view for a repaint; nothing outside a frame.
    void invalid();

    // Set by the frame that takes the view, cleared when it lets go.
    void setFrame(CFrame* frame) { frame_ = frame; }

protected:
    ~CView() override = default;

private:
    CRect size_;
    CFrame* frame_ = nullptr;
};

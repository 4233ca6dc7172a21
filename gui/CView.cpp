/*
 * Hit testing on the view's half-open rectangle, and repaint requests passed to its frame.
 */
#include "gui/CView.h"

#include "gui/CFrame.h"

bool CView::contains(const CPoint& where) const {
    return where.x >= size_.left && where.x < size_.right && where.y >= size_.top && where.y < size_.bottom;
}

void CView::invalid() {
    if (frame_) frame_->invalidate();
}

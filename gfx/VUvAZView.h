// The one view that covers the editor: its paints run the effect's drawing
// section, and its mouse and key events go to the effect through the
// wrapper's callback table.
#pragma once

#include "gui/CView.h"

class VUvAZEditor;

class VUvAZView : public CView {
public:
    VUvAZView(const CRect& size, VUvAZEditor& editor) : CView(size), editor_(editor) {}

    // Makes the context the editor's current draw context for the length of
    // EffectDraw with the view's width and height.
    void draw(CDrawContext* context) override;
    // Each calls its table entry when there is one, and reports the event
    // handled either way.
    std::int32_t onMouseDown(const CPoint& where, std::int32_t buttons) override;
    std::int32_t onMouseUp(const CPoint& where, std::int32_t buttons) override;
    std::int32_t onMouseMoved(const CPoint& where, std::int32_t buttons) override;
    std::int32_t onKeyDown(const KeyEvent& key) override;
    std::int32_t onKeyUp(const KeyEvent& key) override;

private:
    VUvAZEditor& editor_;
};

/*
 * Turns the editor's mouse events into the effect's mouseX, mouseY and mouseCap fields, then calls
 * KeepDrawing. A press sets mouseCap from the button word, a release clears it to 0, and a move
 * leaves it unchanged.
 */
#include "shell/MouseEntries.h"

#include <algorithm>

#include "runtime/TMorva.h"
#include "shell/VUvAZ.h"

namespace {

// Any mouse activity keeps the editor repainting at 30 frames per second.
void KeepDrawing(TMorva& effect) { effect.drawRate = std::max(30.0, effect.drawRate.load()); }

}  // namespace

// Example: left plus Shift is 2|16, giving 1 + 8 = 9; middle alone gives 64.
double MouseCapFromButtons(std::int32_t buttons) {
    double cap = 0;
    if (buttons & 2) cap += 1;
    if (buttons & 8) cap += 2;
    if (buttons & 32) cap += 4;
    if (buttons & 16) cap += 8;
    if (buttons & 64) cap += 16;
    if (buttons & 4) cap += 64;
    return cap;
}

void EffectMouseDown(VUvAZ* wrapper, double x, double y, std::int32_t buttons) {
    TMorva* effect = wrapper ? wrapper->effect() : nullptr;
    if (!effect) return;
    effect->mouseX = x;
    effect->mouseY = y;
    effect->mouseCap = MouseCapFromButtons(buttons);
    KeepDrawing(*effect);
}

void EffectMouseUp(VUvAZ* wrapper, double x, double y, std::int32_t) {
    TMorva* effect = wrapper ? wrapper->effect() : nullptr;
    if (!effect) return;
    effect->mouseX = x;
    effect->mouseY = y;
    effect->mouseCap = 0;
    KeepDrawing(*effect);
}

void EffectMouseMoved(VUvAZ* wrapper, double x, double y, std::int32_t) {
    TMorva* effect = wrapper ? wrapper->effect() : nullptr;
    if (!effect) return;
    effect->mouseX = x;
    effect->mouseY = y;
    KeepDrawing(*effect);
}

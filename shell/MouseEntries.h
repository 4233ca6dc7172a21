// The editor view's mouse events, as table entries that update the mouse
// state the drawing section polls.
#pragma once

#include <cstdint>

class VUvAZ;

// The framework's button word: 2 left, 4 middle, 8 right, 16 Shift,
// 32 Control, 64 Alt; other bits are dropped.
void EffectMouseDown(VUvAZ* wrapper, double x, double y, std::int32_t buttons);
void EffectMouseUp(VUvAZ* wrapper, double x, double y, std::int32_t buttons);
void EffectMouseMoved(VUvAZ* wrapper, double x, double y, std::int32_t buttons);

// The effect's mouseCap value for a framework button word.
double MouseCapFromButtons(std::int32_t buttons);

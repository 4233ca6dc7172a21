/*
 * Builds the X11 button word from an event's state mask, which X gives as it was before the event.
 * Held buttons and modifiers come from the mask, and a press sets or a release clears the changed
 * button's bit.
 */
#include "gui/x11/ButtonWord.h"

#include <X11/X.h>

namespace {

std::int32_t HeldButtons(unsigned int state) {
    std::int32_t word = 0;
    if (state & Button1Mask) word |= kWordLeft;
    if (state & Button2Mask) word |= kWordMiddle;
    if (state & Button3Mask) word |= kWordRight;
    return word;
}

std::int32_t Modifiers(unsigned int state) {
    std::int32_t word = 0;
    if (state & ShiftMask) word |= kWordShift;
    if (state & ControlMask) word |= kWordControl;
    if (state & Mod1Mask) word |= kWordAlt;
    return word;
}

// Bit of one X button; 0 for the wheel and anything unknown.
std::int32_t ButtonBit(unsigned int button) {
    // Buttons 8 and 9 have no bit in X's state mask, so they show in the word only in their own
    // press event.
    switch (button) {
        case Button1: return kWordLeft;
        case Button2: return kWordMiddle;
        case Button3: return kWordRight;
        case 8: return kWordExtra1;  // "back" on most mice
        case 9: return kWordExtra2;  // "forward"
        default: return 0;
    }
}

}  // namespace

std::optional<std::int32_t> ButtonWord(unsigned int state, unsigned int button, PointerChange change) {
    const std::int32_t held = HeldButtons(state);
    const std::int32_t modifiers = Modifiers(state);
    if (change == PointerChange::Motion) return held | modifiers;
    const std::int32_t bit = ButtonBit(button);
    if (bit == 0) return std::nullopt;
    // Example: releasing Button1 with state Button1Mask | ShiftMask gives (2 & ~2) | 16 = 16.
    return (change == PointerChange::Press ? held | bit : held & ~bit) | modifiers;
}

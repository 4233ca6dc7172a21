// X pointer events to the framework's button word.
// GoogleTest before Xlib, whose None and Bool macros it can't take.
#include <gtest/gtest.h>

#include "gui/x11/ButtonWord.h"

#include <X11/X.h>

namespace {

// Each case gives the X state from before the event, and expects a word for the buttons held after
// it. A press adds its button and a release removes it: Button1Mask|Button3Mask released on
// Button3 leaves kWordLeft. Shift, Control and Mod1 become modifier bits, while Lock, Mod2 and
// Mod4 add nothing.
TEST(ButtonWordTest, HeldButtonsAfterTheEventPlusModifiers) {
    struct Case {
        unsigned int state;
        unsigned int button;
        PointerChange change;
        // std::nullopt means the event yields no word: wheel buttons 4 and 5, and buttons 6 and
        // 10. A held Button4Mask during motion still gives 0.
        std::optional<std::int32_t> word;
    } const cases[] = {
        {0, Button1, PointerChange::Press, kWordLeft},
        {0, Button2, PointerChange::Press, kWordMiddle},
        {0, Button3, PointerChange::Press, kWordRight},
        {ShiftMask, Button1, PointerChange::Press, kWordLeft | kWordShift},
        {ControlMask | Mod1Mask, Button3, PointerChange::Press, kWordRight | kWordControl | kWordAlt},
        {LockMask | Mod2Mask | Mod4Mask, Button1, PointerChange::Press, kWordLeft},  // Caps, NumLock, Super
        {Button1Mask, Button3, PointerChange::Press, kWordLeft | kWordRight},
        {Button1Mask, Button1, PointerChange::Release, 0},
        {Button1Mask | Button3Mask, Button3, PointerChange::Release, kWordLeft},
        {Button1Mask | ShiftMask, 0, PointerChange::Motion, kWordLeft | kWordShift},
        {Button4Mask, 0, PointerChange::Motion, 0},
        {0, 8, PointerChange::Press, kWordExtra1},
        {0, 9, PointerChange::Press, kWordExtra2},
        {0, Button4, PointerChange::Press, std::nullopt},
        {0, Button5, PointerChange::Release, std::nullopt},
        {0, 6, PointerChange::Press, std::nullopt},
        {0, 10, PointerChange::Press, std::nullopt},
    };
    for (const Case& c : cases) {
        // State and button identify the failing row, since the table has no names.
        SCOPED_TRACE(testing::Message() << "state " << c.state << " button " << c.button);
        EXPECT_EQ(ButtonWord(c.state, c.button, c.change), c.word);
    }
}

}  // namespace

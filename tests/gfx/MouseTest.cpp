// The mouse state the drawing section polls, as the view's events set it.
#include <gtest/gtest.h>

#include "shell/MouseEntries.h"
#include "tests/effect/EffectRig.h"

TEST(MouseState, ButtonWordsBecomeTheEffectsBits) {
    const struct {
        std::int32_t word;
        double cap;
    } cases[] = {
        {2, 1},         // left
        {8, 2},         // right
        {4, 64},        // middle
        {2 | 16, 9},    // left with Shift
        {8 | 32, 6},    // right with Control
        {2 | 64, 17},   // left with Alt
        {256, 0},       // first extra button
        {512, 0},       // second extra button
        {2 | 1024, 1},  // a double click presses like a click
        {0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MouseCapFromButtons(c.word), c.cap) << c.word;
}

TEST(MouseState, PressMoveReleaseEndsUnpressedAtTheReleasePoint) {
    EffectRig rig(44100);
    TMorva& effect = *rig.effect;
    VUvAZ* wrapper = rig.wrapper.get();
    EffectMouseDown(wrapper, 10, 20, 2 | 8);
    EXPECT_EQ(effect.mouseCap, 3);          // both buttons at once
    EffectMouseMoved(wrapper, -5, 400, 0);  // held: followed outside the window
    EXPECT_EQ(effect.mouseCap, 3);
    EXPECT_EQ(effect.mouseX, -5);
    EXPECT_EQ(effect.mouseY, 400);
    EffectMouseUp(wrapper, 30, 40, 8);  // releasing either button clears them all
    EXPECT_EQ(effect.mouseCap, 0);
    EXPECT_EQ(effect.mouseX, 30);
    EXPECT_EQ(effect.mouseY, 40);
}

TEST(MouseState, AnyEventStartsTimedRedraws) {
    EffectRig rig(44100);
    TMorva& effect = *rig.effect;
    using Entry = void (*)(VUvAZ*, double, double, std::int32_t);
    for (const Entry entry : {Entry(&EffectMouseDown), Entry(&EffectMouseUp), Entry(&EffectMouseMoved)}) {
        effect.drawRate = 0;
        entry(rig.wrapper.get(), 1, 1, 2);
        EXPECT_EQ(effect.drawRate, 30);
    }
    effect.drawRate = 60;
    EffectMouseMoved(rig.wrapper.get(), 1, 1, 0);
    EXPECT_EQ(effect.drawRate, 60);
    EffectMouseDown(nullptr, 1, 1, 2);  // no wrapper: nothing happens
}

// The drawing section's controls: what a press at a point does to the
// sliders, frame by frame, through the headless editor.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/gfx/EditorRig.h"

namespace {

constexpr std::int32_t kLeft = 2;
constexpr std::int32_t kRight = 8;
constexpr std::int32_t kShift = 16;

class UserInterface : public ::testing::Test {
protected:
    // One block of silence gives the scope its size, which the trace and the frame need.
    UserInterface() { ui.rig.RunSilence(1); }  // the audio path sets the scope's size

    // The values the editor reads and writes: the shared ones.
    double Slider(SliderNumber number) { return ui.effect().sharedSliders.Get(number); }
    void SetSlider(SliderNumber number, double value) { ui.effect().sharedSliders.Set(number, value); }

    // The rig's temporary library folder keeps logs and beeps inside the test's own folder.
    EditorRig ui;
};

// Only the red channel is checked, so a pixel counts as lit when its red is above 30.
bool Lit(const CDrawContext& picture, int x, int y) { return picture.pixelAt(x, y).r > 30; }

}  // namespace

TEST_F(UserInterface, ASpeedButtonLightsAtOnceAndThePhotoFollows) {
    // This is a reference to the frame's offscreen picture, so later Paint calls change what it
    // shows. That is why the checks below read the same variable again.
    const CDrawContext& picture = ui.Paint();
    EXPECT_FALSE(Lit(picture, 112, 45));  // "45" dark, "33" lit
    EXPECT_TRUE(Lit(picture, 112, 95));
    EXPECT_NE(picture.pixelAt(275, 50), (CColor{0, 0, 0, 255}));  // the turntable

    // The speed slider and the buttons change on the first paint after the press. The picture on
    // the right changes one paint later.
    ui.Press(130, 30, kLeft);
    ui.Paint();
    EXPECT_EQ(Slider(kSpeedSlider), kSpeed45Rpm);
    EXPECT_TRUE(Lit(picture, 112, 45));
    EXPECT_FALSE(Lit(picture, 112, 95));
    EXPECT_NE(picture.pixelAt(275, 50), (CColor{0, 0, 0, 255}));  // still the turntable

    ui.Paint();
    EXPECT_EQ(picture.pixelAt(275, 50), (CColor{0, 0, 0, 255}));  // the gramophone starts further right
    EXPECT_NE(picture.pixelAt(300, 50), (CColor{0, 0, 0, 255}));

    ui.Release(130, 30);
    ui.Press(130, 80, kLeft);
    ui.Paint();
    EXPECT_EQ(Slider(kSpeedSlider), kSpeed33Rpm);
}

TEST_F(UserInterface, ASwitchTogglesOncePerPress) {
    ASSERT_EQ(Slider(kFlutterLinkSlider), 1);
    // Five paints while the button is held toggle the switch only once.
    ui.Press(180, 30, kLeft);
    for (int frame = 0; frame < 5; ++frame) ui.Paint();
    EXPECT_EQ(Slider(kFlutterLinkSlider), 0);

    ui.Release(180, 30);
    ui.Paint();
    ui.Press(180, 30, kLeft);
    ui.Paint();
    EXPECT_EQ(Slider(kFlutterLinkSlider), 1);

    // Still holding, onto the other switch: the latch is shared.
    ui.Move(180, 80);
    for (int frame = 0; frame < 3; ++frame) ui.Paint();
    EXPECT_EQ(Slider(kGateSlider), 1);
    EXPECT_EQ(Slider(kFlutterLinkSlider), 1);
}

TEST_F(UserInterface, BarsFollowThePointerWithinTheirRange) {
    const struct {
        double x, y;
        std::int32_t buttons;
        SliderNumber slider;
        double before, after;
    } cases[] = {
        {200, 120, kLeft, kNoiseVolumeSlider, 1, 5.04},
        {389, 120, kLeft, kNoiseVolumeSlider, 1, 10},  // 10.332, clamped
        {15, 120, kLeft, kNoiseVolumeSlider, 1, 0},    // -0.14, clamped
        {200, 129, kRight, kNoiseVolumeSlider, 7, 1},
        {10, 110, kRight, kNoiseVolumeSlider, 7, 1},
        {390, 120, kLeft, kNoiseVolumeSlider, 7, 7},  // right of the bar
        {200, 130, kLeft, kNoiseVolumeSlider, 7, 7},  // below it
        {100, 280, kLeft, kFlutterDepthSlider, 350, 224},
        {300, 289, kRight, kFlutterDepthSlider, 10, 350},
        {389, 270, kLeft, kFlutterDepthSlider, 350, 1000},
    };
    // Each case sets its starting value, then presses, paints once and releases. Left presses on
    // the volume bar give 0.028 per pixel from x = 20, so x = 200 gives 180 × 0.028 = 5.04,
    // clamped to 0 to 10. Right presses set volume to 1 and flutter depth to 350.
    for (const auto& c : cases) {
        SetSlider(c.slider, c.before);
        ui.Press(c.x, c.y, c.buttons);
        ui.Paint();
        ui.Release(c.x, c.y);
        EXPECT_NEAR(Slider(c.slider), c.after, 1e-12) << c.x << ", " << c.y;
    }
}

TEST_F(UserInterface, PressesWithAModifierChangeNothing) {
    // With Shift held, neither the speed button nor the switch reacts.
    ui.Press(130, 30, kLeft | kShift);
    ui.Paint();
    ui.Press(180, 30, kLeft | kShift);
    ui.Paint();
    EXPECT_EQ(Slider(kSpeedSlider), kSpeed33Rpm);
    EXPECT_EQ(Slider(kFlutterLinkSlider), 1);
}

TEST_F(UserInterface, ARightPressOnTheLogoRestoresTheFactorySettings) {
    // This counts yellowish pixels in the logo area, x from 31 to 79 and y from 40 to 55, as the
    // sign that the reset is shown.
    const auto reset = [](const CDrawContext& picture) {
        int yellow = 0;
        for (int y = 40; y < 56; ++y)
            for (int x = 31; x < 80; ++x) {
                const CColor c = picture.pixelAt(x, y);
                yellow += c.r > 120 && c.g > 120 && c.b < 80;
            }
        return yellow;
    };
    SetSlider(kSpeedSlider, kSpeed45Rpm);
    SetSlider(kFlutterLinkSlider, 0);
    SetSlider(kFlutterDepthSlider, 900);
    SetSlider(kNoiseVolumeSlider, 3);
    SetSlider(kGateSlider, 0);
    TMorvaEffect& effect = ui.effect();
    // These are zeroed so that the press can be seen restoring each of them.
    effect.v.crackleLevel = effect.v.crackleRate = effect.v.crackleDecaySpread = effect.v.flutterTimeMs = 0;

    ui.Press(50, 50, kRight);
    EXPECT_GT(reset(ui.Paint()), 10);
    EXPECT_EQ(Slider(kSpeedSlider), kSpeed33Rpm);
    EXPECT_EQ(Slider(kFlutterLinkSlider), 1);
    EXPECT_EQ(Slider(kFlutterDepthSlider), 350);
    EXPECT_EQ(Slider(kNoiseVolumeSlider), 1);
    EXPECT_EQ(Slider(kGateSlider), 1);
    EXPECT_EQ(effect.v.flutterTimeMs, 480);
    EXPECT_EQ(effect.v.crackleLevel, 0.07);
    EXPECT_EQ(effect.v.crackleRate, 0.5);
    EXPECT_EQ(effect.v.crackleDecaySpread, 1);
    EXPECT_GT(reset(ui.Paint()), 10);  // for as long as it is held

    ui.Release(50, 50);
    EXPECT_EQ(reset(ui.Paint()), 0);
}

TEST_F(UserInterface, TheGlowPulsesOverNinetyFrames) {
    TMorvaEffect& effect = ui.effect();
    // Each OnGfx advances glowPhase by 0.07. The alpha is computed from the phase before the step,
    // as 0.3 cos(phase) + 0.5.
    for (int frame = 0; frame < 90; ++frame) {
        EXPECT_NEAR(effect.v.glowPhase, frame * 0.07, 1e-9) << frame;
        effect.OnGfx();
        EXPECT_NEAR(effect.v.glowAlpha, 0.3 * std::cos(frame * 0.07) + 0.5, 1e-9) << frame;
    }
    // After 90 steps the phase of 6.3 has passed 2π and was wrapped back by subtracting it,
    // leaving about 0.0168.
    EXPECT_NEAR(effect.v.glowPhase, 90 * 0.07 - 6.283185307179586, 1e-9);
}

TEST_F(UserInterface, TheTraceAndFrameNeedTheAudioPathsScope) {
    // This second rig never ran audio, so its trace falls back to a base of 135 and a step of 0.
    // The fixture's rig, which did run, reaches 435 and 1250 and draws red at the left and right
    // edges.
    EditorRig silent;  // no audio has run: the scope has no size yet
    const CDrawContext& before = silent.Paint();
    EXPECT_EQ(before.pixelAt(0, 150), (CColor{0, 0, 0, 255}));
    EXPECT_EQ(silent.effect().v.traceBase, 135);
    EXPECT_EQ(silent.effect().v.traceStep, 0);  // 500000 / 0 is stored as 0

    const CDrawContext& running = ui.Paint();
    EXPECT_EQ(running.pixelAt(0, 150), (CColor{255, 0, 0, 255}));
    EXPECT_EQ(running.pixelAt(399, 150), (CColor{255, 0, 0, 255}));
    EXPECT_EQ(ui.effect().v.traceBase, 435);
    EXPECT_EQ(ui.effect().v.traceStep, 1250);
}

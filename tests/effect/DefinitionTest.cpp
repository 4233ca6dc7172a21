#include <gtest/gtest.h>

#include "effect/TMorvaEffect.h"
#include "runtime/Conventions.h"

TEST(EffectDefinition, DescriptionAndSliders) {
    TMorvaEffect effect;
    EXPECT_EQ(effect.channelCount, 2);
    EXPECT_EQ(effect.uniqueId, 6248);
    EXPECT_EQ(effect.vendorVersion, 1000);
    EXPECT_EQ(effect.vendorString, "QOVANTRIX");
    EXPECT_EQ(effect.effectName, "QOVANTRIX - Spindrel - 20241118");
    // Written out, not read from the slider table: saved projects hold slider
    // n at word n and hosts address the sliders by their order, so these
    // stay put whatever the table says.
    ASSERT_EQ(effect.sliderTable.size(), 5u);
    const int numbers[] = {1, 2, 4, 14, 15};
    const double defaults[] = {0, 1, 350, 1, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(effect.sliderTable[i].number, numbers[i]);
        EXPECT_EQ(effect.slider[numbers[i]], defaults[i]);
    }
    EXPECT_EQ(effect.sliderTable[0].name, "QOV's vinyl RPM, 0 = 33.3, 1 = 45");
    EXPECT_EQ(effect.sliderTable[2].step, 0.001);
}

TEST(EffectDefinition, ResetLoadsTheConstantTexts) {
    TMorvaEffect effect;
    effect.v.flutterDepth = 5;
    effect.Reset();
    EXPECT_EQ(effect.v.flutterDepth, 0);
    EXPECT_EQ(effect.StringSlot(10019), "RESET");
    EXPECT_EQ(effect.StringSlot(10011), "volume:  ");
    EXPECT_EQ(effect.StringSlot(10017).size(), 22u);
    EXPECT_EQ(effect.strings.count(10020), 0u);
    EXPECT_EQ(effect.FileNameSlot(2), "QOVANTRIX_LogoTealGlow_Vinyl.png");
}

TEST(EffectConventions, GuardedStoresAndTolerance) {
    double x = 5;
    Store(x, 0.0 / 0.0);
    EXPECT_EQ(x, 0);
    x = 5;
    Store(x, 1e308 * 10);
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(Equals(0.999995, 1));
    EXPECT_FALSE(Equals(0.99998, 1));
}

/*
 * Drives the parameter interface of a hosted instance. It checks each parameter's name, label,
 * display text and normalised default, and how a set value is rounded to its slider's step. It
 * checks that bad indices and non-finite values leave the saved chunk unchanged, and that the
 * name, label and display texts stay within their caps. Each test takes a fresh instance from the
 * fixture.
 */
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "tests/plugin/PluginFixture.h"

using ParameterTest = PluginTest;

TEST_F(ParameterTest, NamesLabelsAndDisplays) {
    auto plugin = Instance();
    // numParams must equal these five entries, so index i lines up with names[i], displays[i] and
    // normalised[i].
    const char* names[] = {"QOV's vinyl RPM", "L/R Flutter Lin", "Flutter Depth", "1 Output Volume", "1 Envelope Foll"};
    const char* displays[] = {"0.00", "1.00", "350.00", "1.00", "1.00"};
    // The display is a per-slider scale of the normalised value. Index 2 at 0.35 shows 350.00, so
    // 1000 times. Index 3 at 0.1 shows 1.00, so 10 times.
    const float normalised[] = {0, 1, 0.35f, 0.1f, 1};
    ASSERT_EQ(plugin->effect()->numParams, static_cast<VstInt32>(std::size(names)));
    for (VstInt32 i = 0; i < plugin->effect()->numParams; ++i) {
        EXPECT_EQ(plugin->parameterName(i), names[i]);
        EXPECT_EQ(plugin->parameterLabel(i), "");
        EXPECT_EQ(plugin->parameterDisplay(i), displays[i]);
        EXPECT_FLOAT_EQ(plugin->getParameter(i), normalised[i]);
    }
}

TEST_F(ParameterTest, SettingRoundsToTheStepFromZero) {
    auto plugin = Instance();
    struct Case {
        SliderNumber slider;
        float x;
        const char* display;
    };
    // Speed 0.5 shows 1.00 but 0.49 shows 0.00, so it rounds to the nearest whole step with a half
    // going up. Depth 0.0001234 times 1000 is 0.1234, shown as 0.12.
    const Case cases[] = {
        {kSpeedSlider, 0.5f, "1.00"},          {kSpeedSlider, 0.49f, "0.00"},
        {kFlutterDepthSlider, 0.5f, "500.00"}, {kFlutterDepthSlider, 0.0001234f, "0.12"},
        {kNoiseVolumeSlider, 1.0f, "10.00"},   {kGateSlider, 0.2f, "0.00"},
    };
    for (const Case& c : cases) {
        const VstInt32 index = ParameterOf(c.slider);
        plugin->setParameter(index, c.x);
        EXPECT_EQ(plugin->parameterDisplay(index), c.display) << index << " " << c.x;
    }
}

TEST_F(ParameterTest, OutOfRangeIndicesAndBadValuesChangeNothing) {
    auto plugin = Instance();
    const auto chunkBefore = plugin->getChunk();
    // The indices cover below zero, one past the last slider, far past it, and the most negative
    // int. Every read of these must answer 0 or an empty text.
    for (int index : {-1, static_cast<int>(kDefinedSliders), 1000, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(plugin->getParameter(index), 0.0f);
        plugin->setParameter(index, 0.7f);
        EXPECT_EQ(plugin->parameterName(index), "");
        EXPECT_EQ(plugin->parameterDisplay(index), "");
    }
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
        for (VstInt32 index = 0; index < plugin->effect()->numParams; ++index) plugin->setParameter(index, bad);
    // An equal chunk shows that neither the out-of-range sets nor the NaN and infinity sets
    // changed any stored value.
    EXPECT_EQ(plugin->getChunk(), chunkBefore);
}

TEST_F(ParameterTest, TextsNeverPassTheirCaps) {
    auto plugin = Instance();
    struct Case {
        VstInt32 opcode;
        std::size_t cap;
    };
    // The caps are 16, 8 and 24 bytes. The buffer is prefilled with 'Z', so any byte written at or
    // past the cap shows up. A length below the cap means the terminator lies inside it.
    for (const Case c : {Case{effGetParamName, 16}, Case{effGetParamLabel, 8}, Case{effGetParamDisplay, 24}}) {
        // At full depth the display reads 1000.00, by the 1000 times scale above.
        plugin->setParameter(ParameterOf(kFlutterDepthSlider), 1.0f);
        for (VstInt32 index = 0; index < plugin->effect()->numParams; ++index) {
            char buffer[64];
            std::memset(buffer, 'Z', sizeof buffer);
            plugin->dispatch(c.opcode, index, 0, buffer);
            EXPECT_LT(std::strlen(buffer), c.cap);
            for (std::size_t i = c.cap; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 'Z');
        }
    }
}

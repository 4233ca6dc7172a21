// The parameter table against the VST 2.4 plug-in itself (a hosted
// instance): the same titles, units and value texts for the same normalised
// values, and texts that read back as the values they show.
#include <gtest/gtest.h>

#include <memory>

#include "hosted/HostedEffect.h"
#include "vst3plugin/Parameters.h"
#include "vst3plugin/Text.h"

namespace {

using Steinberg::Vst::ParameterInfo;

// One row per parameter, in the table's order.
struct Expected {
    Steinberg::Vst::ParamID id;
    Steinberg::int32 stepCount;
    Steinberg::int32 flags;
    double defaultNormalized;
};

constexpr Steinberg::int32 kAutomate = ParameterInfo::kCanAutomate;
// Ids are not contiguous: no parameter has id 3, and 100 is the bypass. A stepCount of 1 marks two
// states; 0 marks a continuous range.
const Expected kExpected[] = {
    {1, 1, kAutomate | ParameterInfo::kIsList, 0.0},
    {2, 1, kAutomate, 1.0},
    {4, 0, kAutomate, 0.35},
    {14, 0, kAutomate, 0.1},
    {15, 1, kAutomate, 1.0},
    {100, 1, kAutomate | ParameterInfo::kIsBypass, 0.0},
};

// Both ends, values just inside them, and values either side of 0.5, so that rounding and switch
// thresholds are exercised.
const double kNormalizedValues[] = {0.0, 0.0004, 0.25, 0.3333333, 0.49, 0.5, 0.7777777, 0.99951, 1.0};

TEST(ParametersTest, IdsStepsFlagsAndDefaults) {
    // The row count must equal kCount, so a parameter added to the table fails here until it gets
    // a row.
    ASSERT_EQ(vst3params::kCount, static_cast<Steinberg::int32>(std::size(kExpected)));
    for (Steinberg::int32 i = 0; i < vst3params::kCount; ++i) {
        const Expected& expected = kExpected[i];
        ParameterInfo info{};
        vst3params::Describe(*vst3params::At(i), info);
        EXPECT_EQ(info.id, expected.id);
        EXPECT_EQ(info.stepCount, expected.stepCount) << expected.id;
        EXPECT_EQ(info.flags, expected.flags) << expected.id;
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, expected.defaultNormalized) << expected.id;
        EXPECT_EQ(vst3params::Find(expected.id), vst3params::At(i));
    }
    // At returns null on both sides of its range.
    EXPECT_EQ(vst3params::At(vst3params::kCount), nullptr);
    EXPECT_EQ(vst3params::At(-1), nullptr);
    EXPECT_EQ(vst3params::Find(3), nullptr);
}

TEST(ParametersTest, TitlesUnitsAndTextsAreTheVst2PluginsOwn) {
    // A block size of 0: this instance is used only for names, labels, texts and values.
    const std::unique_ptr<HostedEffect> vst2 = HostedEffect::Create(44100, 0);
    ASSERT_TRUE(vst2);
    // Each slider's number is its VST 3 id; the bypass is not among the sliders, so it is not
    // compared here.
    for (const SliderDefinition& slider : kSliders) {
        const vst3params::Parameter& parameter = *vst3params::Find(static_cast<Steinberg::Vst::ParamID>(slider.number));
        SCOPED_TRACE(slider.hostName);
        ParameterInfo info{};
        vst3params::Describe(parameter, info);
        EXPECT_EQ(FromUtf16(info.title, std::size(info.title)), vst2->parameterName(slider.parameter));
        EXPECT_EQ(FromUtf16(info.units, std::size(info.units)), vst2->parameterLabel(slider.parameter));
        for (const double x : kNormalizedValues) {
            vst2->setParameterNormalized(slider.parameter, x);
            const std::string text = vst3params::ValueText(parameter, x);
            // For speed the text differs from the VST 2 display: "45" when the plain value equals
            // kSpeed45Rpm, and "33 1/3" otherwise.
            if (slider.number == kSpeedSlider)
                EXPECT_EQ(text, vst2->parameterValue(slider.parameter) == kSpeed45Rpm ? "45" : "33 1/3") << x;
            else
                EXPECT_EQ(text, vst2->parameterDisplay(slider.parameter)) << x;
            // ToPlain must match the VST 2 plug-in's plain value exactly for the same normalised
            // value.
            EXPECT_EQ(vst3params::ToPlain(parameter, x), vst2->parameterValue(slider.parameter)) << x;
        }
    }
}

// Text to value to text must give the same text, even where the parsed value is not the normalised
// value it started from.
TEST(ParametersTest, EveryTextReadsBackAsTheValueItShows) {
    for (Steinberg::int32 i = 0; i < vst3params::kCount; ++i) {
        const vst3params::Parameter& parameter = *vst3params::At(i);
        for (const double x : kNormalizedValues) {
            const std::string text = vst3params::ValueText(parameter, x);
            double read = -1;
            ASSERT_TRUE(vst3params::ParseValueText(parameter, text, read)) << text;
            EXPECT_EQ(vst3params::ValueText(parameter, read), text) << parameter.id;
        }
    }
}

TEST(ParametersTest, ConversionsAtTheEdges) {
    const vst3params::Parameter& depth = *vst3params::Find(kFlutterDepthSlider);
    const vst3params::Parameter& bypass = *vst3params::Find(vst3params::kBypassId);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Depth maps linearly onto 0..1000: 0.35 gives 350, 2.0 clamps to 1000, and NaN gives 0 in
    // both directions.
    EXPECT_EQ(vst3params::ToPlain(depth, 0.35), 350.0);
    EXPECT_EQ(vst3params::ToPlain(depth, 2.0), 1000.0);
    EXPECT_EQ(vst3params::ToPlain(depth, nan), 0.0);
    EXPECT_EQ(vst3params::ToNormalized(depth, 1500.0), 1.0);
    EXPECT_EQ(vst3params::ToNormalized(depth, nan), 0.0);
    // The bypass switches at 0.5: 0.49 gives 0 and 0.5 gives 1.
    EXPECT_EQ(vst3params::ToPlain(bypass, 0.49), 0.0);
    EXPECT_EQ(vst3params::ToPlain(bypass, 0.5), 1.0);
    double value = 0.5;
    // Each failed parse must leave value at 0.5; "1e999" overflows a double and "nan" is refused.
    for (const char* text : {"", "abc", "12x", "nan", "1e999"}) {
        EXPECT_FALSE(vst3params::ParseValueText(depth, text, value)) << text;
        EXPECT_EQ(value, 0.5);
    }
    // Surrounding spaces are allowed: 700 parses to 0.7.
    EXPECT_TRUE(vst3params::ParseValueText(depth, " 700 ", value));
    EXPECT_DOUBLE_EQ(value, 0.7);
    // "45" parses to speed's top value, 1.0.
    EXPECT_TRUE(vst3params::ParseValueText(*vst3params::Find(kSpeedSlider), "45", value));
    EXPECT_EQ(value, 1.0);
}

TEST(ParametersTest, TextIsCutToFitAndTerminated) {
    // small holds 3 characters plus a terminator, so "Flutter" becomes "Flu"; chars holds "QO"
    // plus a terminator.
    Steinberg::char16 small[4];
    CopyToUtf16(small, "Flutter");
    EXPECT_EQ(FromUtf16(small, std::size(small)), "Flu");
    Steinberg::char8 chars[3];
    CopyToChars(chars, "QOVANTRIX");
    EXPECT_STREQ(chars, "QO");
}

}  // namespace

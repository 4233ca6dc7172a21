// The controller's parameters against the VST 2.4 binary's: ids, kinds,
// defaults, titles, units and texts, and the conversions a host makes.
#include <cmath>
#include <cstring>
#include <string>

#include "effect/Sliders.h"
#include "tests/vst3/Vst3Fixture.h"
#include "vst3/EditController.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Marks the row with no VST 2.4 parameter, the bypass; every comparison with the VST 2.4 instance
// skips rows that carry it.
constexpr int32 kNoVstIndex = -1;

// One row per controller parameter, in the order getParameterInfo lists them: the test compares
// index i with kParameters[i].
struct ExpectedParameter {
    ParamID id;
    int32 vstIndex;  // the VST 2.4 parameter with the same meaning; none for the bypass
    // 0 means continuous; 1 means two states, so normalised 0 and 1 are the only values it can
    // take.
    int32 stepCount;
    int32 flags;
    // Normalised default, checked against both the reported default and the value a freshly made
    // controller holds.
    ParamValue defaultValue;
};

// clang-format off
const ExpectedParameter kParameters[] = {
    {ParamIds::kSpeed,        ParameterOf(kSpeedSlider),        1, ParameterInfo::kCanAutomate | ParameterInfo::kIsList,   0},
    {ParamIds::kFlutterLink,  ParameterOf(kFlutterLinkSlider),  1, ParameterInfo::kCanAutomate,                            1},
    {ParamIds::kFlutterDepth, ParameterOf(kFlutterDepthSlider), 0, ParameterInfo::kCanAutomate,                            0.35},
    {ParamIds::kNoiseVolume,  ParameterOf(kNoiseVolumeSlider),  0, ParameterInfo::kCanAutomate,                            0.1},
    {ParamIds::kGate,         ParameterOf(kGateSlider),         1, ParameterInfo::kCanAutomate,                            1},
    {ParamIds::kBypass,       kNoVstIndex,                      1, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, 0},
};
// clang-format on
constexpr int32 kParameterCount = static_cast<int32>(std::size(kParameters));

// Normalised values the texts are compared at.
constexpr ParamValue kProbes[] = {0, 0.001, 0.25, 0.3333, 0.5, 0.75, 0.999, 1};
// The finest slider step against its range: 0.001 of the noise volume's 10.
constexpr double kStepShare = 1e-4;

// The buffer is filled with 'x' first, so text the controller never writes cannot pass as zeros. A
// refusal becomes "(refused)", so a failed call shows up as a readable mismatch instead of an old
// buffer.
std::string Text(IEditController& controller, ParamID id, ParamValue value) {
    String128 text;
    std::fill(std::begin(text), std::end(text), u'x');
    if (controller.getParamStringByValue(id, value, text) != kResultOk) return "(refused)";
    return Narrow(text);
}

// Each test gets a fresh plugin. `controller` is borrowed from it and stays valid only while
// `plugin` lives.
class ParameterTest : public Vst3Test {
protected:
    void SetUp() override {
        Vst3Test::SetUp();
        plugin = Plugin();
        ASSERT_TRUE(plugin);
        controller = plugin->controller();
    }

    std::unique_ptr<Vst3Plugin> plugin;
    IEditController* controller = nullptr;
};

}  // namespace

TEST_F(ParameterTest, ListsTheFiveVstParametersAndTheBypassWithTheirNamesKindsAndDefaults) {
    const auto vst = VstTwin(44100, 512);
    ASSERT_TRUE(vst);
    ASSERT_EQ(controller->getParameterCount(), kParameterCount);
    for (int32 i = 0; i < kParameterCount; ++i) {
        const ExpectedParameter& expected = kParameters[i];
        SCOPED_TRACE(expected.id);
        ParameterInfo info;
        // Every byte starts as 'x', so a field the controller leaves unset cannot pass by being
        // zero.
        std::memset(&info, 'x', sizeof info);
        ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
        EXPECT_EQ(info.id, expected.id);
        EXPECT_EQ(info.stepCount, expected.stepCount);
        EXPECT_EQ(info.flags, expected.flags);
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, expected.defaultValue);
        EXPECT_EQ(info.unitId, kRootUnitId);
        EXPECT_DOUBLE_EQ(controller->getParamNormalized(info.id), expected.defaultValue);
        // Each text must be strictly shorter than the array, so its terminator fits inside the 128
        // units.
        for (const String128* text : {&info.title, &info.shortTitle, &info.units})
            EXPECT_LT(std::char_traits<char16_t>::length(*text), static_cast<std::size_t>(kString128Units));
        // The bypass has no VST 2.4 name to match, so only a non-empty title is required.
        if (expected.vstIndex == kNoVstIndex) {
            EXPECT_FALSE(Narrow(info.title).empty());
            continue;
        }
        EXPECT_EQ(Narrow(info.title), vst->parameterName(expected.vstIndex));
        EXPECT_EQ(Narrow(info.units), vst->parameterLabel(expected.vstIndex));
        // Compared as float because VST 2.4 reports parameter values as float.
        EXPECT_FLOAT_EQ(static_cast<float>(info.defaultNormalizedValue), vst->getParameter(expected.vstIndex));
    }
    ParameterInfo info{};
    // The indices just below and just past the list must both be refused.
    for (const int32 index : {-1, kParameterCount}) EXPECT_NE(controller->getParameterInfo(index, info), kResultOk);
}

TEST_F(ParameterTest, TextsAreTheVstDisplayButTheSpeedsChoices) {
    const auto vst = VstTwin(44100, 512);
    ASSERT_TRUE(vst);
    for (const ExpectedParameter& expected : kParameters) {
        // Speed is left out of the VST 2.4 comparison because the VST 3 side shows choice names.
        // Its split is checked below: 0.4 reads "33 1/3" and 0.6 reads "45".
        if (expected.vstIndex == kNoVstIndex || expected.id == ParamIds::kSpeed) continue;
        for (const ParamValue value : kProbes) {
            SCOPED_TRACE(::testing::Message() << expected.id << " at " << value);
            // The VST 2.4 display shows the current value, so the value is set before the display
            // is read.
            vst->setParameter(expected.vstIndex, static_cast<float>(value));
            EXPECT_EQ(Text(*controller, expected.id, value), vst->parameterDisplay(expected.vstIndex));
        }
    }
    EXPECT_EQ(Text(*controller, ParamIds::kSpeed, 0), "33 1/3");
    EXPECT_EQ(Text(*controller, ParamIds::kSpeed, 0.4), "33 1/3");
    EXPECT_EQ(Text(*controller, ParamIds::kSpeed, 0.6), "45");
    EXPECT_EQ(Text(*controller, ParamIds::kSpeed, 1), "45");
    EXPECT_EQ(Text(*controller, 3, 0.5), "(refused)");  // no such parameter
    // A null buffer must be refused, not written through.
    EXPECT_NE(controller->getParamStringByValue(ParamIds::kSpeed, 0, nullptr), kResultOk);
}

TEST_F(ParameterTest, TextsReadBackToTheValueTheyShow) {
    for (const ExpectedParameter& expected : kParameters) {
        for (const ParamValue value : kProbes) {
            SCOPED_TRACE(::testing::Message() << expected.id << " at " << value);
            const std::string shown = Text(*controller, expected.id, value);
            std::u16string typed = Widen(shown);
            // Starts outside [0, 1], so an output the call leaves untouched fails the range
            // checks.
            ParamValue read = -1;
            ASSERT_EQ(controller->getParamValueByString(expected.id, typed.data(), read), kResultOk);
            EXPECT_GE(read, 0);
            EXPECT_LE(read, 1);
            EXPECT_EQ(Text(*controller, expected.id, read), shown);
            // The step is floor(value * (steps + 1)), capped at steps. For one step: 0.3333 gives
            // 0, 0.5 gives floor(1.0) = 1, and 1 gives floor(2) = 2, capped to 1. So the value
            // read back must be exactly 0 or 1.
            if (expected.stepCount > 0) {
                // A discrete value reads back as its step exactly.
                const ParamValue step =
                    std::min<ParamValue>(expected.stepCount, std::floor(value * (expected.stepCount + 1)));
                EXPECT_DOUBLE_EQ(read, step / expected.stepCount);
            }
        }
    }
    // Kept in a u16string because the call takes a mutable character pointer.
    std::u16string nonsense = u"loud";
    ParamValue read = 0.5;
    EXPECT_NE(controller->getParamValueByString(ParamIds::kFlutterDepth, nonsense.data(), read), kResultOk);
    EXPECT_NE(controller->getParamValueByString(ParamIds::kFlutterDepth, nullptr, read), kResultOk);
}

TEST_F(ParameterTest, PlainAndNormalisedValuesConvertBothWays) {
    for (const ExpectedParameter& expected : kParameters) {
        for (const ParamValue value : kProbes) {
            SCOPED_TRACE(::testing::Message() << expected.id << " at " << value);
            const ParamValue plain = controller->normalizedParamToPlain(expected.id, value);
            const ParamValue back = controller->plainParamToNormalized(expected.id, plain);
            // A plain value is the slider's, rounded to its step: it comes
            // back to the same plain value, a continuous one within a step of
            // where it began.
            EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(expected.id, back), plain);
            // A continuous value may move only by the rounding to the slider's step, which is at
            // most kStepShare.
            if (expected.stepCount == 0) {
                EXPECT_NEAR(back, value, kStepShare);
            } else {
                // Same step rule as above. For example, 0.75 with one step gives floor(1.5) = 1,
                // so the value comes back as 1.
                const ParamValue step =
                    std::min<ParamValue>(expected.stepCount, std::floor(value * (expected.stepCount + 1)));
                EXPECT_DOUBLE_EQ(back, step / expected.stepCount);
            }
        }
    }
}

// The last two cases lie outside [0, 1] and must be clamped: 1.5 reads back as 1 and -2 as 0.
TEST_F(ParameterTest, HostSetValuesStayInRangeAndAreNeverEchoed) {
    const struct {
        ParamID id;
        ParamValue set, read;
    } cases[] = {
        {ParamIds::kFlutterDepth, 0.7, 0.7}, {ParamIds::kNoiseVolume, 0.25, 0.25}, {ParamIds::kGate, 0, 0},
        {ParamIds::kBypass, 1, 1},           {ParamIds::kFlutterDepth, 1.5, 1},    {ParamIds::kNoiseVolume, -2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " set to " << c.set);
        controller->setParamNormalized(c.id, c.set);
        EXPECT_DOUBLE_EQ(controller->getParamNormalized(c.id), c.read);
    }
    const ParamValue before = controller->getParamNormalized(ParamIds::kFlutterDepth);
    // NaN must be refused and must leave the previous value in place.
    EXPECT_NE(controller->setParamNormalized(ParamIds::kFlutterDepth, std::nan("")), kResultOk);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(ParamIds::kFlutterDepth), before);
    EXPECT_NE(controller->setParamNormalized(3, 0.5), kResultOk);
    // Values the host sets must not come back to it: nothing in this test may call the component
    // handler.
    EXPECT_TRUE(plugin->handler().calls().empty());
}

// The effect's sliders, in one table. A slider's number is its place in the
// runtime's slider array and its word in the saved state; its host parameter
// index is its row here, because the effect defines the sliders in this
// order. The definition, the editor's factory reset and right-click
// defaults, and the tests all read the table, so a range or default changes
// in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

enum SliderNumber : std::int32_t {
    kSpeedSlider = 1,         // platter speed: kSpeed33Rpm or kSpeed45Rpm
    kFlutterLinkSlider = 2,   // 1: the right channel's flutter follows the left
    kFlutterDepthSlider = 4,  // samples of delay swing at full flutter
    kNoiseVolumeSlider = 14,  // surface-noise gain, "Output Volume" to the host
    kGateSlider = 15,         // 1: the input's envelope follower gates the noise
};

// The speed slider's two settings. Any other value keeps what the last of
// them set: the platter, the pops and the flutter curve hold.
constexpr double kSpeed33Rpm = 0;
constexpr double kSpeed45Rpm = 1;

struct SliderDefinition {
    SliderNumber number;
    std::int32_t parameter;  // the host's parameter index
    double minimum;
    double maximum;
    double step;
    double factoryValue;
    const char* hostName;
};

// The last column names the editor's control for the slider.
// clang-format off
inline constexpr SliderDefinition kSliders[] = {
    // number             index  min  max   step   factory  host's name
    {kSpeedSlider,          0,   0,   1,    1,     0,       "QOV's vinyl RPM, 0 = 33.3, 1 = 45"},  // 45 and 33 buttons
    {kFlutterLinkSlider,    1,   0,   1,    1,     1,       "L/R Flutter Linked"},                 // LINK switch
    {kFlutterDepthSlider,   2,   0,   1000, 0.001, 350,     "Flutter Depth"},                      // depth bar (bottom)
    {kNoiseVolumeSlider,    3,   0,   10,   0.001, 1,       "1 Output Volume 14"},                 // volume bar (top)
    {kGateSlider,           4,   0,   1,    1,     1,       "1 Envelope Follower 15"},             // GATE switch
};
// clang-format on

constexpr std::size_t kDefinedSliders = std::size(kSliders);

constexpr const SliderDefinition& SliderOf(SliderNumber number) {
    std::size_t row = 0;
    while (row + 1 < kDefinedSliders && kSliders[row].number != number) ++row;
    return kSliders[row];
}

constexpr std::int32_t ParameterOf(SliderNumber number) { return SliderOf(number).parameter; }

// The host numbers its parameters in definition order, and each slider has
// one row.
static_assert(
    [] {
        for (std::size_t row = 0; row < kDefinedSliders; ++row)
            if (kSliders[row].parameter != static_cast<std::int32_t>(row) ||
                &SliderOf(kSliders[row].number) != &kSliders[row])
                return false;
        return true;
    }(),
    "a slider's parameter index is its row");

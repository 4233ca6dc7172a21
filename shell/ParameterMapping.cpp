#include "shell/ParameterMapping.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "runtime/TMorva.h"
#include "shell/TextLimits.h"
#include "shell/VUvAZ.h"

namespace {

SliderRecord* RecordAt(VUvAZ* wrapper, std::int32_t index) {
    TMorva* effect = wrapper ? wrapper->effect() : nullptr;
    if (!effect || index < 0 || static_cast<std::size_t>(index) >= effect->sliderTable.size()) return nullptr;
    return &effect->sliderTable[static_cast<std::size_t>(index)];
}

double SliderValue(const TMorva& effect, const SliderRecord& record) { return effect.sharedSliders.Get(record.number); }

}  // namespace

double SteppedSliderValue(double minimum, double maximum, double step, double normalised) {
    return std::floor((minimum + normalised * (maximum - minimum) + step / 2) / step) * step;
}

std::string SliderValueText(double value) {
    char formatted[kParamDisplayCapacity];
    std::snprintf(formatted, sizeof formatted, "%.2f", value);
    return formatted;
}

float EffectGetParameter(VUvAZ* wrapper, std::int32_t index) {
    const SliderRecord* record = RecordAt(wrapper, index);
    if (!record) return 0.0f;
    const double value = SliderValue(*wrapper->effect(), *record);
    return static_cast<float>((value - record->minimum) / (record->maximum - record->minimum));
}

void EffectSetParameter(VUvAZ* wrapper, std::int32_t index, float normalised) {
    const SliderRecord* record = RecordAt(wrapper, index);
    if (!record) return;
    const double value = SteppedSliderValue(record->minimum, record->maximum, record->step, normalised);
    // A NaN or infinite request from a host would poison the slider and every
    // saved project after it, and so would a value beyond what the chunk's
    // 32-bit floats carry (it would be saved as an infinity): it changes nothing.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return;
    TMorva& effect = *wrapper->effect();
    const double difference = value - SliderValue(effect, *record);
    if (difference > -0.00001 && difference < 0.00001) return;
    // The audio thread takes the value, and runs the slider section, at the
    // start of its next block: whichever thread this is, the block in
    // progress keeps the values it started with.
    effect.sharedSliders.Set(record->number, value);
    // From the user-interface thread, what the new value needs comes in
    // before the next block; automation on the audio thread leaves it to the
    // next call from another thread.
    if (!wrapper->onAudioThread()) effect.PrepareForSettings();
}

void EffectGetParameterName(VUvAZ* wrapper, std::int32_t index, char* text) {
    const SliderRecord* record = RecordAt(wrapper, index);
    CopyText(text, record ? record->name : std::string(), kParamNameCapacity);
}

void EffectGetParameterLabel(VUvAZ* wrapper, std::int32_t index, char* text) {
    const SliderRecord* record = RecordAt(wrapper, index);
    CopyText(text, record ? record->label : std::string(), kParamLabelCapacity);
}

void EffectGetParameterDisplay(VUvAZ* wrapper, std::int32_t index, char* text) {
    const SliderRecord* record = RecordAt(wrapper, index);
    if (!record) {
        CopyText(text, std::string(), kParamDisplayCapacity);
        return;
    }
    const double value = SliderValue(*wrapper->effect(), *record);
    if (record->options.empty()) {
        CopyText(text, SliderValueText(value), kParamDisplayCapacity);
        return;
    }
    const std::size_t n = record->options.size();
    const double position =
        static_cast<double>(n - 1) * (value - record->minimum) / (record->maximum - record->minimum);
    // Not a number or beyond the integer range counts as negative.
    std::int64_t i = (position >= 0 && position < 2147483648.0) ? static_cast<std::int64_t>(position) : -1;
    if (i < 0) i = 0;
    if (i > static_cast<std::int64_t>(n - 1)) i = static_cast<std::int64_t>(n - 1);
    CopyText(text, record->options[static_cast<std::size_t>(i)], kParamDisplayCapacity);
}

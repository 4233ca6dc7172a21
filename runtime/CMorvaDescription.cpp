/*
 * Registers one slider. Its default goes into both the shared bank and the audio copy, its
 * variable is bound, and a record of it is appended to sliderTable in definition order. A slider
 * with a folder becomes a selector over that folder's listing.
 */
#include "runtime/CMorvaDescription.h"

#include "runtime/Platform.h"

void CMorvaDescription::DefineSlider(std::int32_t number, double* boundVariable, double defaultValue, double minimum,
                                     double maximum, double step, const std::string& folder,
                                     const std::string& secondText, const std::string& label, const std::string& name) {
    sharedSliders.Set(number, defaultValue);
    // The audio copy is indexed by the number masked to kSliderCount, so with 128 sliders number
    // 130 lands at 2.
    slider[number & (kSliderCount - 1)] = defaultValue;
    BindSlider(number, boundVariable);

    SliderRecord record;
    record.number = number;
    record.boundVariable = boundVariable;
    record.defaultValue = defaultValue;
    record.minimum = minimum;
    record.maximum = maximum;
    record.step = step;
    record.folder = folder;
    record.secondText = secondText;
    record.label = label;
    record.name = name;
    sliderTable.push_back(std::move(record));

    SliderRecord& added = sliderTable.back();
    if (added.scanned) return;
    added.scanned = true;
    if (added.folder.empty()) return;
    // With three listed files the range becomes 0..2; an empty listing gets one placeholder entry,
    // so the range is 0..0.
    ListDirectory(ResolvePath(added.folder), added.options);
    if (added.options.empty()) added.options.emplace_back("(No Data Files)");
    added.defaultValue = 0;
    added.minimum = 0;
    added.maximum = static_cast<double>(added.options.size()) - 1;
    added.step = 0.5;
}

// What the effect tells the host about itself: its sliders (the host's
// parameters, in definition order), names and three identifying integers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/CMorvaSamples.h"
#include "runtime/SliderRecord.h"

class CMorvaDescription : public CMorvaSamples {
public:
    // Defines slider `number` and sets its value to the default. A non-empty
    // folder makes a slider that selects one file of that folder.
    void DefineSlider(std::int32_t number, double* boundVariable, double defaultValue, double minimum, double maximum,
                      double step, const std::string& folder, const std::string& secondText, const std::string& label,
                      const std::string& name);

    std::vector<SliderRecord> sliderTable;
    std::string effectName;
    std::string productString;
    std::string vendorString;
    std::string programName;
    std::int32_t vendorVersion = 0;
    std::int32_t uniqueId = 0;
    std::int32_t channelCount = 0;
    // The latency in samples the descriptor reports from the moment the
    // instance exists: hosts read it before the first block.
    std::int32_t initialDelay = 0;
};

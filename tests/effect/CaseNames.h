// Names for parameterised cases, so a test list reads
// ".../rate44100_rpm45" rather than the case's raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "effect/Sliders.h"

inline std::string RateName(float sampleRate) { return "rate" + std::to_string(static_cast<long>(sampleRate)); }

inline std::string SpeedName(double speed) {
    if (speed == kSpeed33Rpm) return "rpm33";
    if (speed == kSpeed45Rpm) return "rpm45";
    return "betweenSpeeds";
}

// For cases with a sampleRate and a speed.
struct RateAndSpeedName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return RateName(info.param.sampleRate) + "_" + SpeedName(info.param.speed);
    }
};

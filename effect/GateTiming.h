// How fast the envelope follower falls and the gate closes once the input
// goes quiet. The signal path steps by these numbers; a plug-in format that
// reports a tail reads how long the noise lasts after the input stops.
#pragma once

#include <algorithm>

// The follower's level in dB: its ceiling at full scale; below kQuietDb the
// input counts as quiet.
constexpr double kFullScaleDb = 0;
constexpr double kQuietDb = -96;
// Per-sample steps at the reference rate, scaled by the actual rate (but
// never below a tenth): the follower's release and the gate's closing.
constexpr double kReferenceRate = 96000;
constexpr double kLeastRateScale = 0.1;
constexpr double kReleaseDbPerSample = 0.00024;
constexpr double kGateClosingPerSample = 0.00000336;

constexpr double GateRateScale(double sampleRate) { return std::max(kLeastRateScale, sampleRate / kReferenceRate); }

// Frames from the end of a full-scale input until the gate has closed: the
// follower falls from its ceiling to quiet, then the gate from open to shut.
constexpr double GateClosingFrames(double sampleRate) {
    const double scale = GateRateScale(sampleRate);
    return (kFullScaleDb - kQuietDb) * scale / kReleaseDbPerSample + scale / kGateClosingPerSample;
}

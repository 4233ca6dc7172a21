// The slider section (refresh host values) and the block section (latency,
// host time, platter speed, fixed rumble stage).
#include <cmath>

#include "effect/Sliders.h"
#include "effect/TMorvaEffect.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"
#include "runtime/HostQueries.h"

namespace {

// Added to the play state while the host records.
constexpr double kRecordingFlag = 4;

// The rumble's two-pole stages: the fixed one tuned here, the rotating one
// swinging 7 % either side of it once per platter turn; both damped alike.
constexpr double kRumbleTuneHz = 1761;
constexpr double kRumbleSwing = 0.07;
constexpr double kRumbleDamping = 0.024390243902439025;  // 1 / 41

}  // namespace

void TMorvaEffect::RefreshHostCopies() {
    Store(v.sampleRate, v.hostSampleRate);
    Store(v.inputCount, v.hostInputCount);
    Store(v.blockSize, v.hostBlockSize);
    Store(v.tempo, v.hostTempo);
    Store(v.timeSigNumerator, v.hostTimeSigNumerator);
    Store(v.timeSigDenominator, v.hostTimeSigDenominator);
}

void TMorvaEffect::OnSlider() { RefreshHostCopies(); }

void TMorvaEffect::OnBlock() {
    if (!Equals(v.latency, v.latencyReported)) {
        Store(v.latencyReported, v.latency);
        VeSTSetInitialDelay(wrapper, ToInteger(v.latency));
    }

    double tempo = 0, numerator = 0, denominator = 0;
    VeSTGetTimeSignature(wrapper, &tempo, &numerator, &denominator);
    Store(v.hostTempo, tempo);
    Store(v.hostTimeSigNumerator, numerator);
    Store(v.hostTimeSigDenominator, denominator);

    const double playing = VeSTIsPlaying(wrapper) ? 1 : 0;
    v.playState = playing;
    if (VeSTIsRecording(wrapper)) v.playState = playing + kRecordingFlag;
    Store(v.beatPosition, VeSTGetPpqPos(wrapper));

    RefreshHostCopies();

    v.rumbleTuneHz = kRumbleTuneHz;
    v.latency = kLatencySamples;

    // Between the two speeds the previous one's settings hold.
    if (Equals(slider[kSpeedSlider], kSpeed33Rpm)) {
        Store(v.rotationRps, v.rpsAt33);
        v.crackleRate = kAt33Rpm.crackleRate;
        v.crackleLevel = kAt33Rpm.crackleLevel;
    }
    if (Equals(slider[kSpeedSlider], kSpeed45Rpm)) {
        Store(v.rotationRps, v.rpsAt45);
        v.crackleRate = kAt45Rpm.crackleRate;
        v.crackleLevel = kAt45Rpm.crackleLevel;
    }
    v.rumbleSwing = kRumbleSwing;

    Store(v.rotationIncrement, v.rotationRps * kTwoPi * v.inverseSampleRate);

    const double w = kTwoPi * v.rumbleTuneHz * v.inverseSampleRate;
    v.rumbleDamping = kRumbleDamping;
    const double g = fixedStageGainFor_.Of({w}, [&] { return std::tan(0.5 * w); });
    if (!std::isfinite(w) || !std::isfinite(g)) {
        v.rumbleG = v.rumbleP = v.rumbleQ = 0;
        return;
    }
    Store(v.rumbleG, g);
    const double a = v.rumbleG / ((v.rumbleG + v.rumbleDamping) * v.rumbleG + 1);
    Store(v.rumbleP, 2 * a);
    Store(v.rumbleQ, -(v.rumbleDamping * v.rumbleG + 1 - v.rumbleG) * a);
}

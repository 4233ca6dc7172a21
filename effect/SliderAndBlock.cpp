// The slider section (refresh host values) and the block section (latency,
// host time, platter speed, fixed rumble stage).
#include <cmath>

#include "runtime/Conventions.h"
#include "effect/TMorvaEffect.h"
#include "runtime/HostQueries.h"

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
    if (VeSTIsRecording(wrapper)) v.playState = playing + 4;
    Store(v.beatPosition, VeSTGetPpqPos(wrapper));

    RefreshHostCopies();

    v.rumbleTuneHz = 1761;
    v.latency = kLatencySamples;

    if (Equals(slider[1], 0)) {
        Store(v.rotationRps, v.rpsAt33);
        v.crackleRate = 0.5;
        v.crackleLevel = 0.07;
    }
    if (Equals(slider[1], 1)) {
        Store(v.rotationRps, v.rpsAt45);
        v.crackleRate = 1;
        v.crackleLevel = 0.1;
    }
    v.rumbleSwing = 0.07;

    Store(v.rotationIncrement, v.rotationRps * v.twoPi * v.inverseSampleRate);

    const double w = v.twoPi * 1761 * v.inverseSampleRate;
    v.rumbleDamping = 0.024390243902439025;
    const double g = std::tan(0.5 * w);
    if (!std::isfinite(w) || !std::isfinite(g)) {
        v.rumbleG = v.rumbleP = v.rumbleQ = 0;
        return;
    }
    Store(v.rumbleG, g);
    const double a = v.rumbleG / ((v.rumbleG + v.rumbleDamping) * v.rumbleG + 1);
    Store(v.rumbleP, 2 * a);
    Store(v.rumbleQ, -(v.rumbleDamping * v.rumbleG + 1 - v.rumbleG) * a);
}

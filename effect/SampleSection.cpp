// The per-frame signal path: noise, envelope follower and gate, mix, delay
// write, flutter, cubic delay read and clip.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effect/CatmullRom.h"
#include "effect/GateTiming.h"
#include "effect/Sliders.h"
#include "effect/TMorvaEffect.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"

namespace {

// From 2^52 up every double is a whole number.
constexpr double kAllWhole = 4503599627370496.0;

// The envelope follower: a level in dB as 6 per doubling, silence at -400,
// and the follower's ceiling at full scale.
constexpr double kLn2 = 0.6931471805599453;
constexpr double kDbPerDoubling = 6;
constexpr double kSilenceDb = -400;
// Above this level one sample opens the gate.
constexpr double kAudibleLevel = 0.000001;

constexpr double kFullScale = 1;
// The editor's size, which the audio path hands it as the scope's.
constexpr double kScopeWidth = 400;
constexpr double kScopeHeight = 300;

}  // namespace

// Every other read: near the ring's ends or a block's, or before the ring is full.
double TMorvaEffect::ReadRingCubicElsewhere(double delay, double& readPos, const RingVariables& ring) {
    // Locals: the ring's numbers are read once, and writing readPos never
    // forces them to be read again.
    const double first = ring.start, last = ring.end, writePos = ring.write, filled = ring.filled;
    const double p = writePos - delay - 3;
    double i = 0, f = 0;
    if (std::fabs(p) < kAllWhole) {
        // floor(p) by truncation: exact below 2^52, and cheaper than the call.
        i = static_cast<double>(static_cast<std::int64_t>(p));
        if (i > p) i -= 1;
        f = p - i;
    } else if (std::isfinite(p)) {
        i = p;
    }
    double pos = i;
    if (pos < first) Store(pos, pos + (last - first + 1));
    double y[4];
    double at[4];
    if (const double* cells = pos >= first && pos + 3 <= last ? ringCells_.Cells(pos, 4) : nullptr) {
        // Four cells in a row inside the ring: one look-up serves them all.
        for (int k = 0; k < 4; ++k) {
            y[k] = LoadCell(cells[k]);
            at[k] = pos + k;
        }
        pos += 3;
    } else {
        // Elsewhere reads never create memory: a wild position answers 0.
        for (int k = 0; k < 4; ++k) {
            if (k > 0) {
                Store(pos, pos + 1);
                if (pos > last) pos = first;
            }
            y[k] = MemoryRead(pos, 0);
            at[k] = pos;
        }
    }
    const double size = last - first + 1;
    if (filled < size) {
        // Since its last restart the ring has written only the `filled`
        // cells behind its write position; the others still hold what was
        // there before, which reads as 0.
        for (int k = 0; k < 4; ++k) {
            if (at[k] < first || at[k] > last) continue;
            double behind = writePos - 1 - at[k];
            if (behind < 0) behind += size;
            if (!(behind < filled)) y[k] = 0;
        }
    }
    readPos = pos;
    return CatmullRom(y[0], y[1], y[2], y[3], f);
}

double TMorvaEffect::WallSeconds() { return wallSecondsOverride ? wallSecondsOverride(*this) : clockSeconds_; }

void TMorvaEffect::AdvanceGateClock() {
    if (!(v.sampleRate > 0)) return;
    clockFrames_ += 1;
    if (clockFrames_ >= v.sampleRate) {
        clockFrames_ -= v.sampleRate;
        clockSeconds_ += 1;
    }
}

// The host values' copies are refreshed by the block section, the only
// place the host slots change, so a frame reads them as they are.
void TMorvaEffect::OnSample() {
    const double inL = spl[0];
    const double inR = spl[1];

    const Noise noise = NoiseStep();

    // Envelope follower and gate, on locals: each shared number is read
    // once and written once, so the editor never sees a half-done update.
    const bool followerOn = Equals(slider[kGateSlider], 1);
    const double level = std::fabs(inL);
    const double levelDb = std::max(kSilenceDb, std::log(level) / kLn2 * kDbPerDoubling);
    double envelopeDb = v.envelopeDb, gate = v.noiseGate;
    if (followerOn) {
        if (envelopeDb < kQuietDb) Store(v.quietSince, WallSeconds());
        Store(v.presenceSeconds, WallSeconds() - v.quietSince);
        if (level > kAudibleLevel) {
            gate = 1;
            v.presenceSeconds = 1;
        }
    } else {
        gate = 1;
    }
    const double sampleRate = v.sampleRate;
    const auto rateScale = [&] { return GateRateScale(sampleRate); };
    const double releaseStep = releaseStepFor_.Of({sampleRate}, [&] { return kReleaseDbPerSample / rateScale(); });
    if (levelDb < envelopeDb) Store(envelopeDb, envelopeDb - releaseStep);
    if (envelopeDb < levelDb) Store(envelopeDb, levelDb);
    if (envelopeDb < kEnvelopeFloorDb)
        envelopeDb = kEnvelopeFloorDb;
    else if (envelopeDb > kFullScaleDb)
        envelopeDb = kFullScaleDb;
    const double gateStep = gateStepFor_.Of({sampleRate}, [&] { return kGateClosingPerSample / rateScale(); });
    if (v.presenceSeconds <= 0)
        Store(gate, std::max(0.0, gate - gateStep));
    else
        gate = 1;
    v.envelopeDb = envelopeDb;
    v.noiseGate = gate;

    // Mix.
    const double noiseL = noise.rumbleL + noise.c2 * noise.popR + noise.popL;
    const double noiseR = noise.rumbleR + noise.c1 * noise.popL + noise.popR;
    const double gain = slider[kNoiseVolumeSlider];
    double sumL, sumR;
    if (followerOn) {
        sumL = inL + noiseL * gain * gate;
        sumR = noiseR * gain * gate + inR;
    } else {
        sumL = inL + noiseL * gain;
        sumR = noiseR * gain + inR;
    }

    Store(v.flutterDepth, slider[kFlutterDepthSlider]);
    Store(v.flutterLinked, slider[kFlutterLinkSlider]);
    FlutterStep();

    WriteRing(v.delayRingL, sumL);
    WriteRing(v.delayRingR, sumR);

    const double outL = ReadRingCubic(v.flutterL * v.flutterDepth + kDelaySamples, v.delayReadL, v.delayRingL);
    const double outR = ReadRingCubic(v.flutterR * v.flutterDepth + kDelaySamples, v.delayReadR, v.delayRingR);
    // A NaN survives min/max; the guarded store turns it into silence.
    Store(spl[0], std::min(std::max(outL, -kFullScale), kFullScale));
    Store(spl[1], std::min(std::max(outR, -kFullScale), kFullScale));

    v.scopeWidth = kScopeWidth;
    v.scopeTop = kScopeHeight;
    AdvanceGateClock();
}

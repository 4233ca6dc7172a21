// The per-frame signal path: noise, envelope follower and gate, mix, delay
// write, flutter, cubic delay read and clip.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effect/CatmullRom.h"
#include "effect/FlutterCurve.h"
#include "effect/GateTiming.h"
#include "effect/LevelDb.h"
#include "effect/Sliders.h"
#include "effect/SurfaceNoise.h"
#include "effect/TMorvaEffect.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"

namespace {

// From 2^52 up every double is a whole number.
constexpr double kAllWhole = 4503599627370496.0;

// Above this level one sample opens the gate.
constexpr double kAudibleLevel = 0.000001;

constexpr double kFullScale = 1;
// The editor's size, which the audio path hands it as the scope's.
constexpr double kScopeWidth = 400;
constexpr double kScopeHeight = 300;

// A clipped output sample; a NaN survives min/max, and the guarded store
// turns it into silence.
double Clipped(double x) {
    double out;
    Store(out, std::min(std::max(x, -kFullScale), kFullScale));
    return out;
}

}  // namespace

// Every other read: near the ring's ends or a block's, or before the ring is full.
double TMorvaEffect::ReadRingCubicElsewhere(double delay, double& readPos, const RingView& ring) {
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

struct TMorvaEffect::FramePath {
    explicit FramePath(const SurfaceNoise& surfaceNoise) : noise(surfaceNoise) {}

    SurfaceNoise noise;
    // Envelope follower and gate, on the gate's clock: whole seconds of
    // processed audio plus the frames of the current one, so an offline
    // render gates exactly as playback does.
    bool followerOn = false;
    double envelopeDb = 0, gate = 0, quietSince = 0, presenceSeconds = 0, releaseStep = 0, gateStep = 0;
    double clockSeconds = 0, clockFrames = 0, sampleRate = 0;
    // Mix, flutter and the delay line.
    double gain = 0, depth = 0;
    bool flutterRuns = false, linked = false;
    double flutterStep = 0, flutterAngleStep = 0, flutterL = 0, flutterR = 0;
    FlutterState flutterStateL, flutterStateR;
    RingCursor delayRingL{}, delayRingR{}, flutterRingL{}, flutterRingR{};
    double delayReadL = 0, delayReadR = 0;
};

// The host values' copies and the sliders change only between blocks, so a
// block's settings are worked out once here.
TMorvaEffect::FramePath TMorvaEffect::TakeFramePath() {
    const double sampleRate = v.sampleRate;
    FramePath path(SurfaceNoise(random_, platterSine_));
    SurfaceNoise& noise = path.noise;
    noise.rotationPhase = v.rotationPhase;
    noise.rotationIncrement = v.rotationIncrement;
    noise.rumbleTuneHz = v.rumbleTuneHz;
    noise.rumbleSwing = v.rumbleSwing;
    noise.rumbleDamping = v.rumbleDamping;
    noise.inverseSampleRate = v.inverseSampleRate;
    noise.rumbleG = v.rumbleG;
    noise.rumbleP = v.rumbleP;
    noise.rumbleQ = v.rumbleQ;
    noise.fixedStageL = v.fixedStageL;
    noise.fixedStageR = v.fixedStageR;
    noise.rotatingStageL = v.rotatingStageL;
    noise.rotatingStageR = v.rotatingStageR;
    noise.popL = {v.popActiveL, v.popLevelL, v.popDecayL};
    noise.popR = {v.popActiveR, v.popLevelR, v.popDecayR};
    noise.crackleLevel = v.crackleLevel;
    noise.crackleRate = v.crackleRate;
    noise.crackleDecaySpread = v.crackleDecaySpread;
    noise.sampleRate = sampleRate;
    noise.popStartBound = popStartBound_.Of(surface_noise::kMostPopRate, noise.crackleRate, sampleRate);

    const auto rateScale = [&] { return GateRateScale(sampleRate); };
    path.followerOn = Equals(slider[kGateSlider], 1);
    path.envelopeDb = v.envelopeDb;
    path.gate = v.noiseGate;
    path.quietSince = v.quietSince;
    path.presenceSeconds = v.presenceSeconds;
    path.releaseStep = releaseStepFor_.Of({sampleRate}, [&] { return kReleaseDbPerSample / rateScale(); });
    path.gateStep = gateStepFor_.Of({sampleRate}, [&] { return kGateClosingPerSample / rateScale(); });
    path.clockSeconds = clockSeconds_;
    path.clockFrames = clockFrames_;
    path.sampleRate = sampleRate;

    path.gain = slider[kNoiseVolumeSlider];
    Store(v.flutterDepth, slider[kFlutterDepthSlider]);
    Store(v.flutterLinked, slider[kFlutterLinkSlider]);
    path.depth = v.flutterDepth;
    path.linked = !Equals(v.flutterLinked, 0);
    const double timeMs = v.flutterTimeMs;
    Store(v.flutterStep,
          flutterStepFor_.Of({timeMs, sampleRate}, [&] { return flutter_curve::StepFor(timeMs, sampleRate); }));
    path.flutterStep = v.flutterStep;
    // The speed picks the curve's angle step; between the two speeds the curve holds.
    path.flutterRuns = true;
    if (Equals(slider[kSpeedSlider], kSpeed33Rpm))
        path.flutterAngleStep = kAt33Rpm.flutterAngleStep;
    else if (Equals(slider[kSpeedSlider], kSpeed45Rpm))
        path.flutterAngleStep = kAt45Rpm.flutterAngleStep;
    else
        path.flutterRuns = false;
    path.flutterL = v.flutterL;
    path.flutterR = v.flutterR;
    path.flutterStateL = v.flutterStateL;
    path.flutterStateR = v.flutterStateR;
    path.delayRingL = RingCursor::Of(Snapshot(v.delayRingL));
    path.delayRingL.Locate(ringCells_);
    path.delayRingR = RingCursor::Of(Snapshot(v.delayRingR));
    path.delayRingR.Locate(ringCells_);
    path.flutterRingL = RingCursor::Of(Snapshot(v.flutterRingL));
    path.flutterRingL.Locate(ringCells_);
    path.flutterRingR = RingCursor::Of(Snapshot(v.flutterRingR));
    path.flutterRingR.Locate(ringCells_);
    path.delayReadL = v.delayReadL;
    path.delayReadR = v.delayReadR;
    return path;
}

void TMorvaEffect::KeepFramePath(const FramePath& path) {
    const SurfaceNoise& noise = path.noise;
    random_ = noise.random;
    platterSine_ = noise.platter;
    v.rotationPhase = noise.rotationPhase;
    v.fixedStageL = noise.fixedStageL;
    v.fixedStageR = noise.fixedStageR;
    v.rotatingStageL = noise.rotatingStageL;
    v.rotatingStageR = noise.rotatingStageR;
    v.popActiveL = noise.popL.active;
    v.popLevelL = noise.popL.level;
    v.popDecayL = noise.popL.decay;
    v.popActiveR = noise.popR.active;
    v.popLevelR = noise.popR.level;
    v.popDecayR = noise.popR.decay;

    v.envelopeDb = path.envelopeDb;
    v.noiseGate = path.gate;
    v.quietSince = path.quietSince;
    v.presenceSeconds = path.presenceSeconds;
    clockSeconds_ = path.clockSeconds;
    clockFrames_ = path.clockFrames;

    v.flutterL = path.flutterL;
    v.flutterR = path.flutterR;
    v.flutterStateL = path.flutterStateL;
    v.flutterStateR = path.flutterStateR;
    Publish(path.delayRingL.view, v.delayRingL);
    Publish(path.delayRingR.view, v.delayRingR);
    Publish(path.flutterRingL.view, v.flutterRingL);
    Publish(path.flutterRingR.view, v.flutterRingR);
    v.delayReadL = path.delayReadL;
    v.delayReadR = path.delayReadR;

    v.scopeWidth = kScopeWidth;
    v.scopeTop = kScopeHeight;
}

inline void TMorvaEffect::RunFrame(FramePath& path, double& left, double& right) {
    const double inL = left;
    const double inR = right;

    const NoiseFrame noise = path.noise.Step();

    // Envelope follower and gate, on the gate's clock before this frame.
    const double level = std::fabs(inL);
    const double levelDb = LevelDb(level);
    double& envelopeDb = path.envelopeDb;
    double& gate = path.gate;
    if (path.followerOn) {
        if (envelopeDb < kQuietDb) Store(path.quietSince, path.clockSeconds);
        Store(path.presenceSeconds, path.clockSeconds - path.quietSince);
        if (level > kAudibleLevel) {
            gate = 1;
            path.presenceSeconds = 1;
        }
    } else {
        gate = 1;
    }
    if (levelDb < envelopeDb) Store(envelopeDb, envelopeDb - path.releaseStep);
    if (envelopeDb < levelDb) Store(envelopeDb, levelDb);
    if (envelopeDb < kEnvelopeFloorDb)
        envelopeDb = kEnvelopeFloorDb;
    else if (envelopeDb > level_db::kFullScaleDb)
        envelopeDb = level_db::kFullScaleDb;
    if (path.presenceSeconds <= 0)
        Store(gate, std::max(0.0, gate - path.gateStep));
    else
        gate = 1;

    // Mix.
    const double noiseL = noise.rumbleL + noise.c2 * noise.popR + noise.popL;
    const double noiseR = noise.rumbleR + noise.c1 * noise.popL + noise.popR;
    const double gain = path.gain;
    double sumL, sumR;
    if (path.followerOn) {
        sumL = inL + noiseL * gain * gate;
        sumR = noiseR * gain * gate + inR;
    } else {
        sumL = inL + noiseL * gain;
        sumR = noiseR * gain + inR;
    }

    // Wow and flutter, each curve value kept in its history behind a 0.
    if (path.flutterRuns) {
        Store(path.flutterL, flutter_curve::Generate(path.flutterStep, path.flutterStateL, path.flutterAngleStep));
        WriteRing(path.flutterRingL, 0);
        WriteRing(path.flutterRingL, path.flutterL);
        if (path.linked) {
            path.flutterR = path.flutterL;
        } else {
            Store(path.flutterR, flutter_curve::Generate(path.flutterStep, path.flutterStateR, path.flutterAngleStep));
            WriteRing(path.flutterRingR, 0);
            WriteRing(path.flutterRingR, path.flutterR);
        }
    }

    WriteRing(path.delayRingL, sumL);
    WriteRing(path.delayRingR, sumR);

    left = Clipped(ReadRingCubic(path.flutterL * path.depth + kDelaySamples, path.delayReadL, path.delayRingL));
    right = Clipped(ReadRingCubic(path.flutterR * path.depth + kDelaySamples, path.delayReadR, path.delayRingR));

    if (path.sampleRate > 0) {
        path.clockFrames += 1;
        if (path.clockFrames >= path.sampleRate) {
            path.clockFrames -= path.sampleRate;
            path.clockSeconds += 1;
        }
    }
}

void TMorvaEffect::OnSample() {
    FramePath path = TakeFramePath();
    RunFrame(path, spl[0], spl[1]);
    KeepFramePath(path);
}

void TMorvaEffect::OnStereoFrames(const double* inL, const double* inR, double* outL, double* outR,
                                  std::int32_t frames) {
    FramePath path = TakeFramePath();
    for (std::int32_t i = 0; i < frames; ++i) {
        // Both inputs are read before either output is written: the host's
        // buffers may be the same.
        double left = inL[i], right = inR[i];
        RunFrame(path, left, right);
        outL[i] = left;
        outR[i] = right;
    }
    KeepFramePath(path);
}

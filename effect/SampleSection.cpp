// The per-frame signal path: noise, envelope follower and gate, mix, delay
// write, flutter, cubic delay read and clip.
#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effect/CatmullRom.h"
#include "effect/DirectDelay.h"
#include "effect/FlutterCurve.h"
#include "effect/GateMix.h"
#include "effect/GateTiming.h"
#include "effect/LevelDb.h"
#include "effect/Sliders.h"
#include "effect/SurfaceNoise.h"
#include "effect/TMorvaEffect.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"

namespace {

// Above this level one sample opens the gate.
constexpr double kAudibleLevel = 0.000001;

// The editor's size, which the audio path hands it as the scope's.
constexpr double kScopeWidth = 400;
constexpr double kScopeHeight = 300;

}  // namespace

// Every other read: near the ring's ends or a block's, or before the ring is full.
double TMorvaEffect::ReadRingCubicElsewhere(double delay, double& readPos, const RingView& ring) {
    // Locals: the ring's numbers are read once, and writing readPos never
    // forces them to be read again.
    const double first = ring.start, last = ring.end, writePos = ring.write, filled = ring.filled;
    const ReadPoint point = ReadPointOf(delay);
    double pos = writePos - point.up - 3;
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
    return CatmullRom(y[0], y[1], y[2], y[3], point.t);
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
    noise.fixedTaps = TapsOf(v.rumbleG, v.rumbleP, v.rumbleQ);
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
    const RumbleTuning rumble{noise.rumbleTuneHz, noise.rumbleSwing, noise.rumbleDamping, noise.inverseSampleRate};
    noise.tapsCurve = tapsCurve_.Fits(rumble) ? &tapsCurve_ : nullptr;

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

// Surface noise for a run of frames, the pops already crossfed.
[[gnu::noinline]] void TMorvaEffect::NoisePass(FramePath& path, double* noiseL, double* noiseR, std::int32_t frames) {
    SurfaceNoise noise = path.noise;
    double gains[kPassFrames], as[kPassFrames], bs[kPassFrames];
    const RotatingTuning tuning{gains, as, bs};
    noise.Tune(tuning, frames);
    noise.Noise(tuning, noiseL, noiseR, frames);
    path.noise = noise;
}

// Envelope follower and gate on the left input, each frame on the gate's
// clock before it. With the follower off the gate stays open (and no gates
// are written).
template <bool kFollowerOn>
void TMorvaEffect::Follow(FramePath& path, const double* inL, const double* levelDb, double* gates,
                          std::int32_t frames) {
    double envelopeDb = path.envelopeDb, gate = path.gate, quietSince = path.quietSince,
           presenceSeconds = path.presenceSeconds, clockSeconds = path.clockSeconds, clockFrames = path.clockFrames;
    const double releaseStep = path.releaseStep, gateStep = path.gateStep, sampleRate = path.sampleRate;
    const bool clockRuns = sampleRate > 0;
    for (std::int32_t i = 0; i < frames; ++i) {
        if constexpr (kFollowerOn) {
            if (envelopeDb < kQuietDb) Store(quietSince, clockSeconds);
            Store(presenceSeconds, clockSeconds - quietSince);
            if (std::fabs(inL[i]) > kAudibleLevel) {
                gate = 1;
                presenceSeconds = 1;
            }
        } else {
            gate = 1;
        }
        if (levelDb[i] < envelopeDb) Store(envelopeDb, envelopeDb - releaseStep);
        if (envelopeDb < levelDb[i]) Store(envelopeDb, levelDb[i]);
        if (envelopeDb < kEnvelopeFloorDb)
            envelopeDb = kEnvelopeFloorDb;
        else if (envelopeDb > level_db::kFullScaleDb)
            envelopeDb = level_db::kFullScaleDb;
        if (presenceSeconds <= 0)
            Store(gate, std::max(0.0, gate - gateStep));
        else
            gate = 1;
        // The noise is scaled by the gate only while the follower runs.
        if constexpr (kFollowerOn) gates[i] = gate;
        if (clockRuns) {
            clockFrames += 1;
            if (clockFrames >= sampleRate) {
                clockFrames -= sampleRate;
                clockSeconds += 1;
            }
        }
    }
    path.envelopeDb = envelopeDb;
    path.gate = gate;
    path.quietSince = quietSince;
    path.presenceSeconds = presenceSeconds;
    path.clockSeconds = clockSeconds;
    path.clockFrames = clockFrames;
}

namespace {

// Whether the gate's clock stays within its second over the next `frames`
// frames, counting whole frames below 2^52 so that they add up exactly (or
// does not run). A lean run then adds them at its end, and the seconds are
// the same at each of its frames.
bool ClockSteady(double clockFrames, double sampleRate, std::int32_t frames) {
    const bool clockRuns = sampleRate > 0;
    const bool wholeFrames = clockFrames >= 0 && clockFrames < kAllWhole &&
                             static_cast<double>(static_cast<std::int64_t>(clockFrames)) == clockFrames;
    return !clockRuns || (wholeFrames && clockFrames + frames < sampleRate);
}

}  // namespace

// Music, as Follow<true> takes it, in a lean loop; false (and nothing done)
// for a run it cannot take. Every sample of the run is audible: each keeps
// the gate open, and the envelope's steps are one (it falls by the release,
// never below the level). The clamps are then no-ops: the levels lie in
// (floor, 0], the envelope starts in [floor, 0] and the release is not
// negative. On a steady clock the envelope is quiet before some frame when
// it is before the run's least. The levels are worked out in the same loop,
// two by two: their work fills the time the envelope's chain waits (and,
// all above the floor, they need no test for it).
bool TMorvaEffect::FollowAudible(FramePath& path, const double* inL, std::int32_t frames) {
    double envelopeDb = path.envelopeDb;
    const double releaseStep = path.releaseStep;
    const bool clampsIdle = releaseStep >= 0 && std::isfinite(releaseStep) && envelopeDb >= kEnvelopeFloorDb &&
                            envelopeDb <= level_db::kFullScaleDb;
    if (frames <= 0 || !clampsIdle || !ClockSteady(path.clockFrames, path.sampleRate, frames)) return false;
    double least = envelopeDb;
    // The operands' order lets each minimum and maximum work in place.
    const auto step = [&](double levelDb) {
        least = std::min(envelopeDb, least);
        envelopeDb = std::max(levelDb, envelopeDb - releaseStep);
    };
    std::int32_t i = 0;
#if defined(__SSE2__)
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    for (; i + 2 <= frames; i += 2) {
        const __m128d levels = LevelsDbAboveFloor(_mm_and_pd(_mm_loadu_pd(inL + i), magnitude));
        step(_mm_cvtsd_f64(levels));
        step(_mm_cvtsd_f64(_mm_unpackhi_pd(levels, levels)));
    }
#endif
    for (; i < frames; ++i) step(LevelDb(std::fabs(inL[i])));
    if (least < kQuietDb) Store(path.quietSince, path.clockSeconds);
    if (path.sampleRate > 0) path.clockFrames += frames;
    path.envelopeDb = envelopeDb;
    path.gate = path.presenceSeconds = 1;
    return true;
}

// Silence (no sample audible) with a quiet envelope, as Follow<true> takes
// it, in a lean loop; false (and nothing done) for a run it cannot take. The
// levels are quiet too, so the envelope stays quiet: each frame marks its
// second quiet, the presence is 0 and the gate closes by its step. The
// envelope falls by the release, never below the level nor the floor; it
// starts below 0 and the levels are, so the ceiling is a no-op. With a
// finite release, and the gate and its step in [0, 1], no value needs
// guarding.
bool TMorvaEffect::FollowQuiet(FramePath& path, const double* levelDb, double* gates, std::int32_t frames) {
    double envelopeDb = path.envelopeDb, gate = path.gate;
    const double releaseStep = path.releaseStep, gateStep = path.gateStep, clockSeconds = path.clockSeconds;
    const auto unit = [](double x) { return x >= 0 && x <= 1; };
    const bool finite = std::isfinite(releaseStep) && unit(gateStep) && unit(gate) && std::isfinite(clockSeconds);
    const bool quiet = envelopeDb >= kEnvelopeFloorDb && envelopeDb < kQuietDb && releaseStep >= 0;
    if (frames <= 0 || !finite || !quiet || !ClockSteady(path.clockFrames, path.sampleRate, frames)) return false;
    const auto onFloor = [](double level) { return level <= kEnvelopeFloorDb; };
    if (envelopeDb == kEnvelopeFloorDb && gate == 0 && std::all_of(levelDb, levelDb + frames, onFloor)) {
        // Shut: the envelope stays on its floor and the gate shut, frame
        // after frame; only the clock moves.
        std::fill(gates, gates + frames, 0.0);
        gate = 0;
    } else {
        for (std::int32_t i = 0; i < frames; ++i) {
            // The floor joins the level first: the envelope's chain is one
            // subtraction and one maximum a frame.
            envelopeDb = std::max(std::max(levelDb[i], kEnvelopeFloorDb), envelopeDb - releaseStep);
            gate = std::max(0.0, gate - gateStep);
            gates[i] = gate;
        }
    }
    path.quietSince = clockSeconds;
    path.presenceSeconds = 0;
    if (path.sampleRate > 0) path.clockFrames += frames;
    path.envelopeDb = envelopeDb;
    path.gate = gate;
    return true;
}

// The gated noise mixed into the input: the noise arrays become the sums.
[[gnu::noinline]] void TMorvaEffect::GatePass(FramePath& path, const double* inL, const double* inR, double* sumL,
                                              double* sumR, std::int32_t frames) {
    const SamplesAbove audible = path.followerOn ? HowManyAbove(inL, frames, kAudibleLevel) : SamplesAbove::kSome;
    if (audible == SamplesAbove::kAll && FollowAudible(path, inL, frames)) {
        MixOpen(inL, inR, path.gain, sumL, sumR, frames);
        return;
    }
    double levelDb[kPassFrames];
    LevelsDb(inL, levelDb, frames);
    if (!path.followerOn) {
        Follow<false>(path, inL, levelDb, nullptr, frames);
        MixOpen(inL, inR, path.gain, sumL, sumR, frames);
        return;
    }
    double gates[kPassFrames];
    if (audible != SamplesAbove::kNone || !FollowQuiet(path, levelDb, gates, frames))
        Follow<true>(path, inL, levelDb, gates, frames);
    MixGated(inL, inR, gates, path.gain, sumL, sumR, frames);
}

// One channel's wow and flutter for a run: each curve value kept in its
// history behind a 0, and turned into the delay line's delay. While the
// speed is neither 33 nor 45 the curve holds. A run whose history writes
// stay inside the cursor's stretch of a full ring stores them directly.
[[gnu::noinline]] void TMorvaEffect::FlutterChannel(const FramePath& path, FlutterState& state, double& flutter,
                                                    RingCursor& history, double* delay, std::int32_t frames) {
    const double depth = path.depth;
    double value = flutter;
    if (!path.flutterRuns) {
        for (std::int32_t i = 0; i < frames; ++i) delay[i] = value * depth + kDelaySamples;
        return;
    }
    // The curve's values first, in the delays' place.
    flutter_curve::Generate(path.flutterStep, state, path.flutterAngleStep, delay, frames);
    const RingView& view = history.view;
    const std::int32_t writes = 2 * frames;
    if (history.cell && history.run > writes && view.filled > view.end - view.start) {
        double* const cells = history.cell;
        std::int32_t i = 0;
#if defined(__SSE2__)
        // Two frames at a time: the values guarded in lanes, each stored on
        // its own (the editor reads the history cell by cell).
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
        const __m128d largest = _mm_set1_pd(1.7976931348623157e308);
        const __m128d depths = _mm_set1_pd(depth), rest = _mm_set1_pd(kDelaySamples);
        for (; i + 2 <= frames; i += 2) {
            const __m128d raw = _mm_loadu_pd(delay + i);
            const __m128d values = _mm_and_pd(raw, _mm_cmple_pd(_mm_and_pd(raw, magnitude), largest));
            StoreCell(cells[2 * i], 0);
            StoreCell(cells[2 * i + 1], _mm_cvtsd_f64(values));
            StoreCell(cells[2 * i + 2], 0);
            StoreCell(cells[2 * i + 3], _mm_cvtsd_f64(_mm_unpackhi_pd(values, values)));
            _mm_storeu_pd(delay + i, _mm_add_pd(_mm_mul_pd(values, depths), rest));
            value = _mm_cvtsd_f64(_mm_unpackhi_pd(values, values));
        }
#endif
        for (; i < frames; ++i) {
            Store(value, delay[i]);
            StoreCell(cells[2 * i], 0);
            StoreCell(cells[2 * i + 1], value);
            delay[i] = value * depth + kDelaySamples;
        }
        history.view.write += writes;
        history.cell += writes;
        history.run -= writes;
        history.behind += writes;
    } else {
        for (std::int32_t i = 0; i < frames; ++i) {
            Store(value, delay[i]);
            WriteRing(history, 0);
            WriteRing(history, value);
            delay[i] = value * depth + kDelaySamples;
        }
    }
    flutter = value;
}

namespace {

// Whether a run of `frames` writes stays inside the cursor's stretch of a
// full ring, so the direct way may take it (given its delays fit).
bool DirectWrites(const RingCursor& ring, std::int32_t frames) {
    return ring.cell && ring.run > frames && ring.view.filled > ring.view.end - ring.view.start;
}

// Frame i's four cells lie from delay + 3 to delay + 4 behind its newest
// write (at least 1 behind, so written), and inside the stretch the cursor
// knows behind the run's first write when the delay is at most `behind` - 2
// (NaN fails both tests).
bool DirectReads(const RingCursor& ring, const double* delay, std::int32_t frames) {
    constexpr double kLeastDelay = 1;
    return direct_delay::AllWithin(delay, frames, kLeastDelay, ring.behind - 2);
}

// After a direct run: the cursor moves past its writes, and the read
// position is the last frame's.
void Advance(RingCursor& ring, double& readPos, std::int64_t lastOffset, std::int32_t frames) {
    RingView& view = ring.view;
    readPos = view.write + static_cast<double>(lastOffset) + direct_delay::kReadBehind;
    view.write += frames;
    ring.cell += frames;
    ring.run -= frames;
    ring.behind += frames;
}

}  // namespace

// One channel's sums through its delay line, read back at the flutter's
// delay and clipped. A run whose writes stay inside the cursor's stretch of
// a full ring, and whose delays all lie in that stretch, takes the direct
// way: one store and four loads in a row per frame, with no look-up; any
// other run goes frame by frame through the general ring operations.
[[gnu::noinline]] void TMorvaEffect::DelayChannel(RingCursor& ring, double& readPos, const double* sum,
                                                  const double* delay, double* out, std::int32_t frames) {
    if (!DirectWrites(ring, frames) || !DirectReads(ring, delay, frames)) {
        for (std::int32_t i = 0; i < frames; ++i) {
            WriteRing(ring, sum[i]);
            out[i] = direct_delay::Clipped(ReadRingCubic(delay[i], readPos, ring));
        }
        return;
    }
    const direct_delay::Line line[] = {{ring.cell, sum, out}};
    Advance(ring, readPos, direct_delay::Run(line, delay, frames), frames);
}

// Both channels' delay lines at the same delays (the flutter linked): when
// both may take the direct way, they share each frame's read position and t.
[[gnu::noinline]] void TMorvaEffect::DelayLinked(FramePath& path, const double* sumL, const double* sumR,
                                                 const double* delay, double* outL, double* outR, std::int32_t frames) {
    RingCursor &left = path.delayRingL, &right = path.delayRingR;
    if (!DirectWrites(left, frames) || !DirectWrites(right, frames) ||
        !DirectReads(left.behind < right.behind ? left : right, delay, frames)) {
        DelayChannel(left, path.delayReadL, sumL, delay, outL, frames);
        DelayChannel(right, path.delayReadR, sumR, delay, outR, frames);
        return;
    }
    const direct_delay::Line lines[] = {{left.cell, sumL, outL}, {right.cell, sumR, outR}};
    const std::int64_t lastOffset = direct_delay::Run(lines, delay, frames);
    Advance(left, path.delayReadL, lastOffset, frames);
    Advance(right, path.delayReadR, lastOffset, frames);
}

// Each stage runs over a run of frames before the next, so each loop keeps
// only its own state in registers (the passes stay out of line for that,
// and so that a profile names them). The stages share no state, so the order
// of their work within a run changes nothing. Every input of a run is read
// before any of its outputs is written: the host's buffers may be the same.
void TMorvaEffect::RunFrames(FramePath& path, const double* inL, const double* inR, double* outL, double* outR,
                             std::int32_t frames) {
    double sumL[kPassFrames], sumR[kPassFrames], delayL[kPassFrames], delayR[kPassFrames];
    for (std::int32_t at = 0; at < frames; at += kPassFrames) {
        const std::int32_t run = std::min(kPassFrames, frames - at);
        NoisePass(path, sumL, sumR, run);
        GatePass(path, inL + at, inR + at, sumL, sumR, run);
        FlutterChannel(path, path.flutterStateL, path.flutterL, path.flutterRingL, delayL, run);
        // Linked, the right channel follows the left curve and leaves its own history alone.
        const bool followsLeft = path.flutterRuns && path.linked;
        if (followsLeft)
            path.flutterR = path.flutterL;
        else
            FlutterChannel(path, path.flutterStateR, path.flutterR, path.flutterRingR, delayR, run);
        if (followsLeft) {
            DelayLinked(path, sumL, sumR, delayL, outL + at, outR + at, run);
        } else {
            DelayChannel(path.delayRingL, path.delayReadL, sumL, delayL, outL + at, run);
            DelayChannel(path.delayRingR, path.delayReadR, sumR, delayR, outR + at, run);
        }
    }
}

void TMorvaEffect::OnSample() {
    FramePath path = TakeFramePath();
    RunFrames(path, &spl[0], &spl[1], &spl[0], &spl[1], 1);
    KeepFramePath(path);
}

void TMorvaEffect::OnStereoFrames(const double* inL, const double* inR, double* outL, double* outR,
                                  std::int32_t frames) {
    FramePath path = TakeFramePath();
    RunFrames(path, inL, inR, outL, outR, frames);
    KeepFramePath(path);
}

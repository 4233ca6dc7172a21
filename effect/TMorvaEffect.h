// The turntable effect: surface noise (rumble and pops) gated by the input's
// envelope, through a wow-and-flutter delay line at 33 1/3 or 45 rpm.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "effect/CatmullRom.h"
#include "effect/EffectVariables.h"
#include "effect/PlatterSine.h"
#include "effect/PopStartBound.h"
#include "effect/Random.h"
#include "effect/Remembered.h"
#include "effect/RingCells.h"
#include "effect/RingView.h"
#include "effect/TapsCurve.h"
#include "runtime/Conventions.h"
#include "runtime/TMorva.h"

class TMorvaEffect : public TMorva {
public:
    // The delay line's length at rest, without flutter.
    static constexpr std::int32_t kDelaySamples = 400;
    // Frames in one pass of the block loop: its working arrays live on the stack.
    static constexpr std::int32_t kPassFrames = 128;
    // The delay line's samples plus the one of its cubic read.
    static constexpr std::int32_t kLatencySamples = kDelaySamples + 1;

    TMorvaEffect();
    // Tests fix the noise sequence with an explicit generator state.
    explicit TMorvaEffect(std::uint32_t randomSeed);
    bool ReseedNoise(std::uint32_t seed) override {
        random_ = Random(seed);
        return true;
    }

    void Reset() override;
    void OnInit() override;
    void OnSlider() override;
    void OnBlock() override;
    void OnSample() override;
    void OnStereoFrames(const double* inL, const double* inR, double* outL, double* outR, std::int32_t frames) override;
    void OnGfx() override;
    void OnSerialize() override;
    void PrepareForSettings() override;

    // Cubic read of a ring `delay` + 1 samples behind its newest write.
    // Inlined into the frame loop, whose ring positions then stay in registers.
    [[gnu::always_inline]] double ReadRingCubic(double delay, double& readPos, const RingView& ring) {
        const double first = ring.start, last = ring.end, writePos = ring.write, filled = ring.filled;
        const ReadPoint at = ReadPointOf(delay);
        const double whole = writePos - at.up - 3;
        // The usual case, decided here: the four cells lie inside the ring,
        // in one block, and all have been written since the ring restarted.
        if (whole >= first && whole + 4 <= last && filled > last - first) {
            if (const double* cells = ringCells_.Cells(whole, 4)) {
                readPos = whole + 3;
                return CatmullRom(LoadCell(cells[0]), LoadCell(cells[1]), LoadCell(cells[2]), LoadCell(cells[3]), at.t);
            }
        }
        return ReadRingCubicElsewhere(delay, readPos, ring);
    }
    // The same on a shared ring, each of its numbers read once.
    double ReadRingCubic(double delay, double& readPos, const RingVariables& ring) {
        return ReadRingCubic(delay, readPos, Snapshot(ring));
    }
    double FlutterGen33(double step, FlutterState& state) const;
    double FlutterGen45(double step, FlutterState& state) const;

    EffectVariables v;

private:
    // The audio path's working state for one block: taken from the variables
    // at its start, kept in registers while its frames run, written back at
    // its end. Shared numbers are thus read and written once a block.
    struct FramePath;
    FramePath TakeFramePath();
    void KeepFramePath(const FramePath& path);
    void RunFrames(FramePath& path, const double* inL, const double* inR, double* outL, double* outR,
                   std::int32_t frames);
    void NoisePass(FramePath& path, double* noiseL, double* noiseR, std::int32_t frames);
    template <bool kFollowerOn>
    void Follow(FramePath& path, const double* inL, const double* levelDb, double* gates, std::int32_t frames);
    bool FollowAudible(FramePath& path, const double* inL, std::int32_t frames);
    bool FollowQuiet(FramePath& path, const double* levelDb, double* gates, std::int32_t frames);
    void GatePass(FramePath& path, const double* inL, const double* inR, double* sumL, double* sumR,
                  std::int32_t frames);
    void FlutterChannel(const FramePath& path, FlutterState& state, double& flutter, RingCursor& history, double* delay,
                        std::int32_t frames);
    void DelayChannel(RingCursor& ring, double& readPos, const double* sum, const double* delay, double* out,
                      std::int32_t frames);
    void DelayLinked(FramePath& path, const double* sumL, const double* sumR, const double* delay, double* outL,
                     double* outR, std::int32_t frames);
    double ReadRingCubicElsewhere(double delay, double& readPos, const RingView& ring);
    void RefreshHostCopies();
    // Cell W = value, then advance W.
    [[gnu::always_inline]] void WriteRing(RingView& ring, double value) {
        double* const cell = ringCells_.Cells(ring.write, 1);
        double stored, next;
        Store(stored, value);
        StoreCell(cell ? *cell : MemoryCell(ring.write, 0), stored);
        Store(next, ring.write + 1);
        if (next > ring.end) next = ring.start;
        if (ring.filled <= ring.end - ring.start) ring.filled += 1;
        ring.write = next;
    }
    // The same through a cursor: one store while the cursor knows the cell.
    [[gnu::always_inline]] void WriteRing(RingCursor& ring, double value) {
        if (ring.cell) {
            double stored;
            Store(stored, value);
            StoreCell(*ring.cell, stored);
            ring.Advance();
        } else {
            WriteRing(ring.view, value);
            ring.Locate(ringCells_);
        }
    }
    // A delay read close behind a cursor's write position needs no look-up.
    [[gnu::always_inline]] double ReadRingCubic(double delay, double& readPos, const RingCursor& ring) {
        const RingView& view = ring.view;
        const ReadPoint at = ReadPointOf(delay);
        const double whole = view.write - at.up - 3;
        if (whole >= view.start && whole <= view.end && view.filled > view.end - view.start) {
            if (const double* cells = ring.FourBehind(whole)) {
                readPos = whole + 3;
                return CatmullRom(LoadCell(cells[0]), LoadCell(cells[1]), LoadCell(cells[2]), LoadCell(cells[3]), at.t);
            }
        }
        return ReadRingCubic(delay, readPos, view);
    }
    // Creates the rings' memory and brings in the pages the audio thread writes, ahead of it.
    void PrepareRings();
    void LayOutMemory();
    // The right flutter history (4 MB) is written only while the flutter link
    // is off, so its pages come in only then; once in, they stay until Reset.
    bool RightHistoryWritten() const;
    std::mutex residentLock_;
    std::atomic<bool> rightHistoryResident_{false};

    Random random_;
    PlatterSine platterSine_;
    PopStartBound popStartBound_;
    TapsCurve tapsCurve_;
    // Per-frame steps and per-block gains that change only with the sample
    // rate or a setting.
    Remembered<2> flutterStepFor_;
    Remembered<1> releaseStepFor_;
    Remembered<1> gateStepFor_;
    Remembered<1> fixedStageGainFor_;
    RingCells ringCells_;
    // The processed-audio clock: whole seconds plus the frames of the current one.
    double clockSeconds_ = 0;
    double clockFrames_ = 0;
};

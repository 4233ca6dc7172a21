// The turntable effect: surface noise (rumble and pops) gated by the input's
// envelope, through a wow-and-flutter delay line at 33 1/3 or 45 rpm.
#pragma once

#include <cmath>
#include <cstdint>

#include "effect/Conventions.h"
#include "effect/EffectVariables.h"
#include "effect/Random.h"
#include "effect/RingCells.h"
#include "runtime/TMorva.h"

class TMorvaEffect : public TMorva {
public:
    // The delay line's 400 samples plus the one of its cubic read.
    static constexpr std::int32_t kLatencySamples = 401;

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
    void OnGfx() override;
    void OnSerialize() override;

    // Cubic read of a ring `delay` + 1 samples behind its newest write.
    double ReadRingCubic(double delay, double& readPos, const RingVariables& ring);
    double FlutterGen33(double step, FlutterState& state) const;
    double FlutterGen45(double step, FlutterState& state) const;

    // Whole seconds by the gate's clock. By default the clock counts processed
    // audio, so an offline render gates exactly as playback does; tests may
    // replace it.
    double WallSeconds();
    double (*wallSecondsOverride)(TMorvaEffect& effect) = nullptr;

    EffectVariables v;

private:
    // The outputs of one surface-noise step.
    struct Noise {
        double rumbleL, rumbleR, popL, popR, c1, c2;
    };

    void RefreshHostCopies();
    Noise NoiseStep();
    void FlutterStep();
    // Cell W = value, then advance W.
    void WriteRing(RingVariables& ring, double value) {
        double* const cell = ringCells_.Cells(ring.write, 1);
        StoreCell(cell ? *cell : MemoryCell(ring.write, 0), std::isfinite(value) ? value : 0.0);
        Store(ring.write, ring.write + 1);
        if (ring.write > ring.end) ring.write = ring.start;
        if (ring.filled <= ring.end - ring.start) ring.filled = ring.filled + 1;
    }
    // Creates the rings' memory and brings its pages in, ahead of the audio thread.
    void PrepareRings();
    void LayOutMemory();
    void AdvanceGateClock();

    Random random_;
    RingCells ringCells_;
    // The processed-audio clock: whole seconds plus the frames of the current one.
    double clockSeconds_ = 0;
    double clockFrames_ = 0;
};

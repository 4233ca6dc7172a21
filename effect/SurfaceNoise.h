// Surface noise: rumble (white noise through a fixed and a rotating two-pole
// stage) and random decaying pops per channel. The number and order of the
// random draws is fixed. Inline, so the audio path's frame loop keeps the
// whole state in registers across frames.
#pragma once

#include <cmath>
#include <cstdint>

#include "effect/EffectVariables.h"
#include "effect/PlatterSine.h"
#include "effect/Random.h"
#include "effect/SmallTangent.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"

namespace surface_noise {

constexpr double kInverseMax = 1.0 / Random::kMax;

// The rumble's level after its two stages.
constexpr double kRumbleGain = 0.234;
// A frame's pop draws: the height at most 0.7 x the crackle level, the start
// rate at most 20 x the crackle rate per second, the decay exponent from 50
// down by up to 50 x the decay spread, in hundredths per sample.
constexpr double kMostPopHeight = 0.7;
constexpr double kMostPopRate = 20;
constexpr double kPopDecayRange = 50;
constexpr double kPopDecayUnit = 0.01;
// A started pop sounds at half to all of the frame's height, and ends once
// it has decayed below kPopEndLevel.
constexpr double kPopHeightSpread = 0.5;
constexpr double kLeastPopHeight = 0.5;
constexpr double kPopEndLevel = 0.0001;

// One two-pole stage with gain g and coefficients p, q; returns its output.
// Its input and coefficients are finite and the stage is stable, but its
// state is stored guarded all the same: it lives for the whole session.
inline double Stage(double x, double g, double p, double q, FilterState& state) {
    const double e = x - (p * state.s1 + q * state.s2);
    const double m = e * g + state.s1;
    state.s2 = state.s1;
    Store(state.s1, m);
    return g * m;
}

constexpr int kSharedPopDraws = 5;

// The frame's draws in order, each computed from the frame's first state.
class Draws {
public:
    explicit Draws(const Random& random) : random_(random) {}
    int Next() { return random_.Ahead(taken_++); }
    // Takes n draws whose values only a rare case needs; `At` gives them.
    int Pass(int n) {
        const int first = taken_;
        taken_ += n;
        return first;
    }
    int At(int k) const { return random_.Ahead(k); }
    int Taken() const { return taken_; }

private:
    const Random& random_;
    int taken_ = 0;
};

// A frame's shared pop draws (taken every frame, in order after the white
// noise), and what they mean. Only a frame where a pop may start needs
// their values, so they are computed there.
struct PopDraws {
    const Draws& draws;
    int first;
    double crackleLevel, crackleRate, crackleDecaySpread;

    double R(int k) const { return draws.At(first + k - 1); }
    double Amp() const { return (R(1) * kMostPopHeight / Random::kMax) * R(2) / Random::kMax * crackleLevel; }
    double Rate() const { return R(3) * kMostPopRate / Random::kMax * crackleRate; }
    double DecayParam() const {
        return kPopDecayRange - (R(4) * kPopDecayRange / Random::kMax) * R(5) / Random::kMax * crackleDecaySpread;
    }
};

// One channel's pop: whether one sounds, its level and its decay per frame.
struct PopState {
    double active, level, decay;
};

// One channel's pop for this frame: maybe start one (one draw while idle,
// one more on a start), then sound and decay it. Draws from `startBound` up
// cannot start one (PopStartBound), so the exact test runs only below it.
[[gnu::always_inline]] inline double Pop(Draws& draws, double sampleRate, PopState& state, const PopDraws& shared,
                                         int startBound) {
    double pop = 0;
    if (Equals(state.active, 0)) {
        const int r = draws.Next();
        // With a sample rate of 0 the quotient is not finite; a NaN compares false.
        if (r < startBound && static_cast<double>(r) / Random::kMax < shared.Rate() / sampleRate) {
            state.active = 1;
            const double r2 = draws.Next();
            Store(state.level, (r2 / Random::kMax * kPopHeightSpread + kLeastPopHeight) * shared.Amp());
            Store(state.decay, std::exp(-shared.DecayParam() * kPopDecayUnit));
        }
    }
    if (Equals(state.active, 1)) {
        pop = state.level;
        Store(state.level, state.level * state.decay);
        if (state.level < kPopEndLevel) state.active = 0;
    }
    return pop;
}

}  // namespace surface_noise

// What one frame of surface noise gives each channel: rumble, pop, and the
// pops' crossfeed weights.
struct NoiseFrame {
    double rumbleL, rumbleR, popL, popR, c1, c2;
};

// The rotating stage's gain and coefficients for one frame.
struct RotatingTuning {
    double g, p, q;
};

// Surface noise's state and settings for one block.
struct SurfaceNoise {
    SurfaceNoise(const Random& generator, const PlatterSine& platterSine) : random(generator), platter(platterSine) {}

    Random random;
    PlatterSine platter;
    double rotationPhase = 0, rotationIncrement = 0;
    // The rotating stage's tuning: centre, swing, damping.
    double rumbleTuneHz = 0, rumbleSwing = 0, rumbleDamping = 0, inverseSampleRate = 0;
    // The fixed stage's coefficients.
    double rumbleG = 0, rumbleP = 0, rumbleQ = 0;
    FilterState fixedStageL, fixedStageR, rotatingStageL, rotatingStageR;
    surface_noise::PopState popL{}, popR{};
    double crackleLevel = 0, crackleRate = 0, crackleDecaySpread = 0, sampleRate = 0;
    int popStartBound = 0;

    // The rotating stage's coefficients for the next `frames` frames, each
    // from the platter angle before its frame; the angle moves on.
    void Tune(RotatingTuning* tuning, std::int32_t frames) {
        for (std::int32_t i = 0; i < frames; ++i) {
            tuning[i].g = platter.At(rotationPhase, rotationIncrement);
            Store(rotationPhase, rotationPhase + rotationIncrement);
            if (rotationPhase >= kTwoPi) Store(rotationPhase, rotationPhase - kTwoPi);
            platter.Advanced(rotationPhase);
        }
        // No frame depends on another from here on.
        for (std::int32_t i = 0; i < frames; ++i) {
            const double f = (tuning[i].g * rumbleSwing + 1) * rumbleTuneHz;
            const double w = f * kTwoPi * inverseSampleRate;
            double g = SmallTangent(0.5 * w);
            double p = 0, q = 0;
            if (std::isfinite(w) && std::isfinite(g)) {
                const double a = g / ((rumbleDamping + g) * g + 1);
                p = 2 * a;
                q = -(rumbleDamping * g + 1 - g) * a;
            } else {
                g = 0;
            }
            tuning[i] = {g, p, q};
        }
    }

    // One frame of noise through the rotating stage as tuned for it.
    [[gnu::always_inline]] NoiseFrame Step(const RotatingTuning& tuning) {
        using namespace surface_noise;
        // The frame's 9 to 13 draws, computed side by side.
        Draws draws(random);
        // Scaled by a product, not a quotient: within an ulp, and these feed
        // only sums, never a comparison.
        const double whiteL = 2.0 * draws.Next() * kInverseMax - 1;
        const double whiteR = 2.0 * draws.Next() * kInverseMax - 1;

        NoiseFrame noise{};
        const double yL = Stage(whiteL, rumbleG, rumbleP, rumbleQ, fixedStageL);
        noise.rumbleL = kRumbleGain * Stage(yL, tuning.g, tuning.p, tuning.q, rotatingStageL);
        const double yR = Stage(whiteR, rumbleG, rumbleP, rumbleQ, fixedStageR);
        noise.rumbleR = kRumbleGain * Stage(yR, tuning.g, tuning.p, tuning.q, rotatingStageR);

        const PopDraws shared{draws, draws.Pass(kSharedPopDraws), crackleLevel, crackleRate, crackleDecaySpread};
        noise.popL = Pop(draws, sampleRate, popL, shared, popStartBound);
        noise.popR = Pop(draws, sampleRate, popR, shared, popStartBound);

        noise.c1 = draws.Next() * kInverseMax;
        noise.c2 = draws.Next() * kInverseMax;
        random.Skip(draws.Taken());
        return noise;
    }
};

// Surface noise: rumble (white noise through a fixed and a rotating two-pole
// stage) and random decaying pops per channel. The number and order of the
// random draws is fixed.
#include <cmath>

#include "effect/SmallTangent.h"
#include "effect/TMorvaEffect.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"

namespace {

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
double Stage(double x, double g, double p, double q, FilterState& state) {
    const double e = x - (p * state.s1 + q * state.s2);
    const double m = e * g + state.s1;
    state.s2 = state.s1;
    Store(state.s1, m);
    return g * m;
}

// The frame's draws in order, each computed from the frame's first state.
class Draws {
public:
    explicit Draws(const Random& random) : random_(random) {}
    double Next() { return random_.Ahead(taken_++); }
    int Taken() const { return taken_; }

private:
    const Random& random_;
    int taken_ = 0;
};

// A frame's shared pop draws, and what they mean; the arithmetic runs only
// when a pop starts, which few frames do.
struct PopDraws {
    double r1, r2, r3, r4, r5;
    double crackleLevel, crackleRate, crackleDecaySpread;

    double Amp() const { return (r1 * kMostPopHeight / Random::kMax) * r2 / Random::kMax * crackleLevel; }
    double Rate() const { return r3 * kMostPopRate / Random::kMax * crackleRate; }
    double DecayParam() const {
        return kPopDecayRange - (r4 * kPopDecayRange / Random::kMax) * r5 / Random::kMax * crackleDecaySpread;
    }
};

// One channel's pop for this frame: maybe start one (one draw while idle,
// one more on a start), then sound and decay it. Draws from `startBound` up
// cannot start one (PopStartBound), so the exact test runs only below it.
inline double Pop(Draws& draws, double sampleRate, double& active, double& level, double& decay, const PopDraws& shared,
                  int startBound) {
    double pop = 0;
    if (Equals(active, 0)) {
        const double r = draws.Next();
        // With a sample rate of 0 the quotient is not finite; a NaN compares false.
        if (r < startBound && r / Random::kMax < shared.Rate() / sampleRate) {
            active = 1;
            const double r2 = draws.Next();
            Store(level, (r2 / Random::kMax * kPopHeightSpread + kLeastPopHeight) * shared.Amp());
            Store(decay, std::exp(-shared.DecayParam() * kPopDecayUnit));
        }
    }
    if (Equals(active, 1)) {
        pop = level;
        Store(level, level * decay);
        if (level < kPopEndLevel) active = 0;
    }
    return pop;
}

}  // namespace

TMorvaEffect::Noise TMorvaEffect::NoiseStep() {
    // The frame's 11 to 13 draws, computed side by side.
    Draws draws(random_);
    // Scaled by a product, not a quotient: within an ulp, and these feed
    // only sums, never a comparison.
    const double whiteL = 2.0 * draws.Next() * kInverseMax - 1;
    const double whiteR = 2.0 * draws.Next() * kInverseMax - 1;

    // The rotating stage's tuning from the platter angle before this sample.
    const double f = (platterSine_.At(v.rotationPhase, v.rotationIncrement) * v.rumbleSwing + 1) * v.rumbleTuneHz;
    const double w = f * kTwoPi * v.inverseSampleRate;
    double g = SmallTangent(0.5 * w);
    double p = 0, q = 0;
    if (std::isfinite(w) && std::isfinite(g)) {
        const double a = g / ((v.rumbleDamping + g) * g + 1);
        p = 2 * a;
        q = -(v.rumbleDamping * g + 1 - g) * a;
    } else {
        g = 0;
    }

    Store(v.rotationPhase, v.rotationPhase + v.rotationIncrement);
    if (v.rotationPhase >= kTwoPi) Store(v.rotationPhase, v.rotationPhase - kTwoPi);
    platterSine_.Advanced(v.rotationPhase);

    Noise noise{};
    const double yL = Stage(whiteL, v.rumbleG, v.rumbleP, v.rumbleQ, v.fixedStageL);
    noise.rumbleL = kRumbleGain * Stage(yL, g, p, q, v.rotatingStageL);
    const double yR = Stage(whiteR, v.rumbleG, v.rumbleP, v.rumbleQ, v.fixedStageR);
    noise.rumbleR = kRumbleGain * Stage(yR, g, p, q, v.rotatingStageR);

    PopDraws shared{};
    shared.r1 = draws.Next();
    shared.r2 = draws.Next();
    shared.r3 = draws.Next();
    shared.r4 = draws.Next();
    shared.r5 = draws.Next();
    shared.crackleLevel = v.crackleLevel;
    shared.crackleRate = v.crackleRate;
    shared.crackleDecaySpread = v.crackleDecaySpread;
    const int startBound = popStartBound_.Of(kMostPopRate, shared.crackleRate, v.sampleRate);

    noise.popL = Pop(draws, v.sampleRate, v.popActiveL, v.popLevelL, v.popDecayL, shared, startBound);
    noise.popR = Pop(draws, v.sampleRate, v.popActiveR, v.popLevelR, v.popDecayR, shared, startBound);

    noise.c1 = draws.Next() * kInverseMax;
    noise.c2 = draws.Next() * kInverseMax;
    random_.Skip(draws.Taken());
    return noise;
}

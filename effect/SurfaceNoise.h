// Surface noise: rumble (white noise through a fixed and a rotating two-pole
// stage) and random decaying pops per channel. The number and order of the
// random draws is fixed. Inline, so the audio path's frame loop keeps the
// whole state in registers across frames.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "effect/EffectVariables.h"
#include "effect/PlatterSine.h"
#include "effect/Random.h"
#include "effect/SmallTangent.h"
#include "effect/StereoStage.h"
#include "effect/TapsCurve.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"

namespace surface_noise {

constexpr double kInverseMax = 1.0 / Random::kMax;
// A white draw r becomes 2 r / max - 1; r x (2 / max) is the same number as
// (2 r) x (1 / max): doubling is exact either way.
constexpr double kWhiteScale = 2 * kInverseMax;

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

// Draws every frame takes first, for its white noise.
constexpr int kWhiteDraws = 2;

// Draws every frame takes for the pops' shape, whether a pop starts or not.
constexpr int kSharedPopDraws = 5;

// Draws every frame takes for the pops' crossfeed weights.
constexpr int kCrossfeedDraws = 2;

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

// The generator and both channels' pops, as one frame leaves them.
struct PopFrame {
    Random random;
    surface_noise::PopState left, right;
    // What the pops add to each channel: its own pop and the other's crossfed.
    double soundL, soundR;
};

// Surface noise's state and settings for one block.
struct SurfaceNoise {
    SurfaceNoise(const Random& generator, PlatterSine& platterSine) : random(generator), platter(&platterSine) {}

    Random random;
    // The effect's own: a block's copies of this state share it, and its
    // table is never copied.
    PlatterSine* platter;
    double rotationPhase = 0, rotationIncrement = 0;
    // The rotating stage's tuning: centre, swing, damping.
    double rumbleTuneHz = 0, rumbleSwing = 0, rumbleDamping = 0, inverseSampleRate = 0;
    // The fixed stage's taps.
    StageTaps fixedTaps{};
    FilterState fixedStageL, fixedStageR, rotatingStageL, rotatingStageR;
    surface_noise::PopState popL{}, popR{};
    double crackleLevel = 0, crackleRate = 0, crackleDecaySpread = 0, sampleRate = 0;
    int popStartBound = 0;
    // The taps as polynomials of the sine, when they serve this tuning.
    const TapsCurve* tapsCurve = nullptr;

    // The rotating stage's taps for the next `frames` frames, each
    // from the platter angle before its frame; the angle moves on.
    void Tune(const RotatingTuning& tuning, std::int32_t frames) {
        // A local angle: the tuning's stores then cannot touch it.
        double phase = rotationPhase;
        platter->Run(phase, rotationIncrement, tuning.g, frames);
        rotationPhase = phase;
        if (tapsCurve) {
            tapsCurve->Tune(tuning, frames);
            return;
        }
        // No frame depends on another from here on: two at a time.
        std::int32_t i = 0;
#if defined(__SSE2__)
        TunePairs(tuning, frames / 2);
        i = frames / 2 * 2;
#endif
        for (; i < frames; ++i) TuneFrame(tuning, i);
    }

    // Frame i's exact taps from its platter sine (in its gain's place).
    void TuneFrame(const RotatingTuning& tuning, std::int32_t i) const {
        const StageTaps taps = ExactTaps(tuning.g[i], {rumbleTuneHz, rumbleSwing, rumbleDamping, inverseSampleRate});
        tuning.g[i] = taps.g;
        tuning.a[i] = taps.a;
        tuning.b[i] = taps.b;
    }

#if defined(__SSE2__)
    // TuneFrame for frames i to i + 1 + 2k in SSE2 lanes, the same steps in
    // the same order; the settings are taken into registers once.
    void TunePairs(const RotatingTuning& tuning, std::int32_t pairs) const {
        const __m128d swing = _mm_set1_pd(rumbleSwing), tuneHz = _mm_set1_pd(rumbleTuneHz), twoPi = _mm_set1_pd(kTwoPi),
                      inverseRate = _mm_set1_pd(inverseSampleRate), damping = _mm_set1_pd(rumbleDamping);
        const __m128d one = _mm_set1_pd(1), half = _mm_set1_pd(0.5), two = _mm_set1_pd(2);
        const __m128d negative = _mm_set1_pd(-0.0), largest = _mm_set1_pd(1.7976931348623157e308);
        double* const gains = tuning.g;
        double* const as = tuning.a;
        double* const bs = tuning.b;
        for (std::int32_t i = 0; i < 2 * pairs; i += 2) {
            const __m128d sine = _mm_loadu_pd(gains + i);
            const __m128d f = _mm_mul_pd(_mm_add_pd(_mm_mul_pd(sine, swing), one), tuneHz);
            const __m128d w = _mm_mul_pd(_mm_mul_pd(f, twoPi), inverseRate);
            const __m128d x = _mm_mul_pd(half, w);
            __m128d g;
            if (SmallTangentCovers(x)) {
                g = SmallTangent(x);
            } else {
                alignas(16) double lanes[2];
                _mm_store_pd(lanes, x);
                g = _mm_set_pd(SmallTangent(lanes[1]), SmallTangent(lanes[0]));
            }
            const __m128d h = _mm_div_pd(g, _mm_add_pd(_mm_mul_pd(_mm_add_pd(damping, g), g), one));
            const __m128d a = _mm_sub_pd(one, _mm_mul_pd(g, _mm_mul_pd(two, h)));
            const __m128d b = _mm_mul_pd(g, _mm_mul_pd(_mm_sub_pd(_mm_add_pd(_mm_mul_pd(damping, g), one), g), h));
            // A lane whose w or g is not finite has no stage: g 0, a 1, b 0.
            const __m128d finite = _mm_and_pd(_mm_cmple_pd(_mm_andnot_pd(negative, w), largest),
                                              _mm_cmple_pd(_mm_andnot_pd(negative, g), largest));
            _mm_storeu_pd(gains + i, _mm_and_pd(finite, g));
            _mm_storeu_pd(as + i, _mm_or_pd(_mm_and_pd(finite, a), _mm_andnot_pd(finite, one)));
            _mm_storeu_pd(bs + i, _mm_and_pd(finite, b));
        }
    }
#endif

    // The frame's pop draws after its two white ones, in their fixed order:
    // the shared shape, each channel's pop, the crossfeed weights. Out of
    // line, with its state by value: about 1 % of frames come here, and the
    // frame loop's own state stays in registers.
    [[gnu::noinline]] PopFrame SoundPops(PopFrame frame) const {
        using namespace surface_noise;
        // The frame's 9 to 13 draws, computed side by side.
        Draws draws(frame.random);
        draws.Pass(kWhiteDraws);
        const PopDraws shared{draws, draws.Pass(kSharedPopDraws), crackleLevel, crackleRate, crackleDecaySpread};
        const double popL = Pop(draws, sampleRate, frame.left, shared, popStartBound);
        const double popR = Pop(draws, sampleRate, frame.right, shared, popStartBound);
        // The crossfeed weights are drawn every frame; without a pop
        // sounding their products are 0 whatever they are.
        const int weights = draws.Pass(kCrossfeedDraws);
        frame.soundL = frame.soundR = 0;
        if (popL != 0 || popR != 0) {
            const double c1 = draws.At(weights) * kInverseMax;
            const double c2 = draws.At(weights + 1) * kInverseMax;
            frame.soundL = c2 * popR + popL;
            frame.soundR = c1 * popL + popR;
        }
        frame.random.Skip(draws.Taken());
        return frame;
    }

    // Each channel's noise for a run: the white noise through both stages,
    // the rotating one as tuned for each frame, plus the pops. Drawing and
    // filtering share one loop: the draws fill the time the stages' chain
    // of multiplications waits.
    void Noise(const RotatingTuning& tuning, double* noiseL, double* noiseR, std::int32_t frames) {
        using namespace surface_noise;
        // Locals: the noise's stores then cannot touch them.
        PopFrame pops{random, popL, popR, 0, 0};
        const int startBound = popStartBound;
        const StageTaps fixedStage = fixedTaps;
        const double* const gains = tuning.g;
        const double* const as = tuning.a;
        const double* const bs = tuning.b;
        // Most frames: no pop sounds and neither channel's draw can start
        // one, so the frame takes its fixed count of draws and makes no noise
        // but the rumble.
        constexpr int kIdleTestL = kWhiteDraws + kSharedPopDraws, kIdleTestR = kIdleTestL + 1;
        constexpr int kIdleFrameDraws = kIdleTestR + 1 + kCrossfeedDraws;
        const auto quiet = [](const PopFrame& frame) {
            return Equals(frame.left.active, 0) && Equals(frame.right.active, 0);
        };
        bool bothQuiet = quiet(pops);
        // One frame's draws: both whites (scaled by a product, not a
        // quotient: within an ulp, and these feed only sums, never a
        // comparison), then the pops' unless the frame is idle.
        const auto draw = [&](double& whiteL, double& whiteR) {
            whiteL = pops.random.Ahead(0) * kWhiteScale - 1;
            whiteR = pops.random.Ahead(1) * kWhiteScale - 1;
            if (bothQuiet && pops.random.Ahead(kIdleTestL) >= startBound &&
                pops.random.Ahead(kIdleTestR) >= startBound) {
                pops.random.Skip(kIdleFrameDraws);
                return false;
            }
            pops = SoundPops(pops);
            bothQuiet = quiet(pops);
            return true;
        };
#if defined(__SSE2__)
        StereoStage fixed(fixedStageL, fixedStageR), rotating(rotatingStageL, rotatingStageR);
        const __m128d gain = _mm_set1_pd(kRumbleGain);
        const __m128d fixedG = _mm_set1_pd(fixedStage.g), fixedA = _mm_set1_pd(fixedStage.a),
                      fixedB = _mm_set1_pd(fixedStage.b);
        for (std::int32_t i = 0; i < frames; ++i) {
            double whiteL, whiteR;
            const bool sounds = draw(whiteL, whiteR);
            const __m128d y = fixed.Run(_mm_set_pd(whiteR, whiteL), fixedG, fixedA, fixedB);
            __m128d noise =
                _mm_mul_pd(gain, rotating.Run(y, _mm_set1_pd(gains[i]), _mm_set1_pd(as[i]), _mm_set1_pd(bs[i])));
            if (sounds) noise = _mm_add_pd(noise, _mm_set_pd(pops.soundR, pops.soundL));
            _mm_storel_pd(noiseL + i, noise);
            _mm_storeh_pd(noiseR + i, noise);
        }
        fixed.Keep(fixedStageL, fixedStageR);
        rotating.Keep(rotatingStageL, rotatingStageR);
#else
        for (std::int32_t i = 0; i < frames; ++i) {
            double whiteL, whiteR;
            const bool sounds = draw(whiteL, whiteR);
            const StageTaps rotating{gains[i], as[i], bs[i]};
            const double yL = Stage(whiteL, fixedStage, fixedStageL);
            const double yR = Stage(whiteR, fixedStage, fixedStageR);
            noiseL[i] = kRumbleGain * Stage(yL, rotating, rotatingStageL);
            noiseR[i] = kRumbleGain * Stage(yR, rotating, rotatingStageR);
            if (sounds) {
                noiseL[i] += pops.soundL;
                noiseR[i] += pops.soundR;
            }
        }
        for (FilterState* state : {&fixedStageL, &fixedStageR, &rotatingStageL, &rotatingStageR}) GuardStage(*state);
#endif
        random = pops.random;
        popL = pops.left;
        popR = pops.right;
    }
};

// The audio path's two-lane forms against their one-lane forms: each gives
// the same bits for ordinary numbers and for the edges (0, subnormals, the
// series' limits, infinities, NaN), and an odd count takes the one-lane tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "effect/DirectDelay.h"
#include "effect/FlutterCurve.h"
#include "effect/GateMix.h"
#include "effect/LevelDb.h"
#include "effect/SmallTangent.h"
#include "effect/StereoStage.h"
#include "effect/SurfaceNoise.h"
#include "tests/effect/Numbers.h"

namespace {

// Numbers from 1e-320 to 1e5, both signs, spread over their exponents.
std::vector<double> Spread(std::size_t count, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> exponent(-320, 5), sign(-1, 1);
    std::vector<double> numbers(count);
    for (double& x : numbers) x = std::copysign(std::pow(10.0, exponent(generator)), sign(generator));
    return numbers;
}

TEST(LanesTest, LevelsInDbAreTheOneLaneLevels) {
    std::vector<double> samples = {0,
                                   -0.0,
                                   1e-310,
                                   1e-40,
                                   level_db::kFloorLevel,
                                   std::nextafter(level_db::kFloorLevel, 1),
                                   -std::nextafter(level_db::kFloorLevel, 1),
                                   1e-6,
                                   std::sqrt(0.5),
                                   std::nextafter(std::sqrt(0.5), 0),
                                   0.5,
                                   std::nextafter(1.0, 0),
                                   1,
                                   -1,
                                   1.5,
                                   kInf,
                                   -kInf,
                                   kNaN};
    // Each step's start and the number just below it, at the floor's octave
    // and at the top one.
    for (int j = 0; j <= level_db::kSteps; ++j) {
        const double start = 1 + static_cast<double>(j) / level_db::kSteps;
        for (const double octave : {0.5, std::ldexp(1.0, -24)}) {
            samples.push_back(start * octave);
            samples.push_back(std::nextafter(start, 0) * octave);
        }
    }
    const std::vector<double> spread = Spread(20001, 3);
    samples.insert(samples.end(), spread.begin(), spread.end());
    std::vector<double> db(samples.size());
    LevelsDb(samples.data(), db.data(), static_cast<std::int32_t>(samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(Bits(db[i]), Bits(LevelDb(std::fabs(samples[i])))) << "level " << samples[i];
#if defined(__SSE2__)
    // Known to be above the floor, a pair needs no test for it.
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const double a = std::fabs(samples[i]), b = std::fabs(samples[i + 1]);
        if (!(a > level_db::kFloorLevel && b > level_db::kFloorLevel)) continue;
        alignas(16) double lanes[2];
        _mm_store_pd(lanes, LevelsDbAboveFloor(_mm_set_pd(b, a)));
        ASSERT_EQ(Bits(lanes[0]), Bits(LevelDb(a))) << "level " << a;
        ASSERT_EQ(Bits(lanes[1]), Bits(LevelDb(b))) << "level " << b;
    }
#endif
}

// Sums and gates from the edges (NaN, infinities, signed zeros) and from
// ordinary numbers, over odd and even counts.
TEST(LanesTest, GateMixesAreTheOneFrameMixes) {
    const std::vector<double> edges = {0, -0.0, 1, -1, 0.25, 1e-310, kInf, -kInf, kNaN, 3e-6};
    std::vector<double> inL = Spread(301, 7), inR = Spread(301, 8), noiseL = Spread(301, 9), noiseR = Spread(301, 10);
    std::vector<double> gates = Spread(301, 11);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        inL[i] = noiseR[i + 20] = gates[i + 40] = edges[i];
        inR[i + 10] = noiseL[i + 30] = edges[i];
    }
    for (const double gain : {0.1, 0.0, 10.0}) {
        for (const std::int32_t frames : {0, 1, 2, 7, 300, 301}) {
            std::vector<double> gatedL = noiseL, gatedR = noiseR, openL = noiseL, openR = noiseR;
            MixGated(inL.data(), inR.data(), gates.data(), gain, gatedL.data(), gatedR.data(), frames);
            MixOpen(inL.data(), inR.data(), gain, openL.data(), openR.data(), frames);
            for (std::int32_t i = 0; i < frames; ++i) {
                ASSERT_EQ(Bits(gatedL[i]), Bits(gate_mix::Left(inL[i], noiseL[i], gain, gates[i]))) << i;
                ASSERT_EQ(Bits(gatedR[i]), Bits(gate_mix::Right(inR[i], noiseR[i], gain, gates[i]))) << i;
                ASSERT_EQ(Bits(openL[i]), Bits(gate_mix::Left(inL[i], noiseL[i], gain, 1))) << i;
                ASSERT_EQ(Bits(openR[i]), Bits(gate_mix::Right(inR[i], noiseR[i], gain, 1))) << i;
            }
            // Untouched beyond the count.
            if (frames < 301) {
                ASSERT_EQ(Bits(gatedL[frames]), Bits(noiseL[frames]));
            }
        }
    }
}

// A run is all above the bound until one sample anywhere in it (a pair's
// either lane, or the one-lane tail) is at or below it, or NaN; and none is
// until one sample anywhere is above it.
TEST(LanesTest, HowManyAboveFindsAnySampleOnEitherSide) {
    constexpr double kBound = 1e-6;
    const std::vector<double> belows = {kBound, -kBound, 0.0, 1e-310, kNaN}, aboves = {2e-6, -0.5, kInf, -kInf};
    for (const std::int32_t frames : {1, 2, 3, 4, 5, 6, 7, 8, 9, 128}) {
        std::vector<double> high(frames), low(frames);
        for (std::int32_t i = 0; i < frames; ++i) {
            high[i] = aboves[i % aboves.size()];
            low[i] = belows[i % belows.size()];
        }
        EXPECT_EQ(HowManyAbove(high.data(), frames, kBound), SamplesAbove::kAll) << frames;
        EXPECT_EQ(HowManyAbove(low.data(), frames, kBound), SamplesAbove::kNone) << frames;
        for (std::int32_t at = 0; at < frames && frames > 1; ++at) {
            for (const double below : belows) {
                const double kept = high[at];
                high[at] = below;
                EXPECT_EQ(HowManyAbove(high.data(), frames, kBound), SamplesAbove::kSome) << frames << " " << at;
                high[at] = kept;
            }
            for (const double above : aboves) {
                const double kept = low[at];
                low[at] = above;
                EXPECT_EQ(HowManyAbove(low.data(), frames, kBound), SamplesAbove::kSome) << frames << " " << at;
                low[at] = kept;
            }
        }
    }
    EXPECT_EQ(HowManyAbove(nullptr, 0, kBound), SamplesAbove::kAll);
}

#if defined(__SSE2__)
TEST(LanesTest, SmallTangentPairsAreTheOneLaneTangents) {
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> x(-kSmallTangentLimit, kSmallTangentLimit);
    for (int n = 0; n < 20000; ++n) {
        const double a = n == 0 ? kSmallTangentLimit : x(generator), b = n == 0 ? -0.0 : x(generator);
        const __m128d pair = _mm_set_pd(b, a);
        ASSERT_TRUE(SmallTangentCovers(pair));
        alignas(16) double lanes[2];
        _mm_store_pd(lanes, SmallTangent(pair));
        ASSERT_EQ(Bits(lanes[0]), Bits(SmallTangent(a)));
        ASSERT_EQ(Bits(lanes[1]), Bits(SmallTangent(b)));
    }
    // Outside the series, or NaN, a pair goes lane by lane to the library.
    for (const double outside : {std::nextafter(kSmallTangentLimit, 1.0), -0.2, kNaN, kInf})
        EXPECT_FALSE(SmallTangentCovers(_mm_set_pd(0.01, outside))) << outside;
}

TEST(LanesTest, StereoStageIsTwoOneChannelStages) {
    FilterState left{0.25, -0.5}, right{-1e-300, 3};
    FilterState oneLeft = left, oneRight = right;
    StereoStage stage(left, right);
    std::mt19937 generator(9);
    std::uniform_real_distribution<double> x(-1, 1);
    constexpr int kFrames = 5000;
    for (int n = 0; n < kFrames; ++n) {
        // The last frame feeds the left lane infinity and the right NaN.
        const bool last = n == kFrames - 1;
        const double inL = last ? kInf : x(generator), inR = last ? kNaN : x(generator);
        const StageTaps taps = TapsOf(0.01 + 0.001 * (n % 7), 1.9 - 0.01 * (n % 5), -0.95);
        alignas(16) double out[2];
        _mm_store_pd(out,
                     stage.Run(_mm_set_pd(inR, inL), _mm_set1_pd(taps.g), _mm_set1_pd(taps.a), _mm_set1_pd(taps.b)));
        ASSERT_EQ(Bits(out[0]), Bits(Stage(inL, taps, oneLeft))) << n;
        ASSERT_EQ(Bits(out[1]), Bits(Stage(inR, taps, oneRight))) << n;
    }
    // What the run left is kept guarded: the poisoned newest state as 0.
    stage.Keep(left, right);
    GuardStage(oneLeft);
    GuardStage(oneRight);
    EXPECT_EQ(left.s1, 0);
    EXPECT_EQ(right.s1, 0);
    EXPECT_EQ(Bits(left.s2), Bits(oneLeft.s2));
    EXPECT_EQ(Bits(right.s2), Bits(oneRight.s2));
    EXPECT_TRUE(std::isfinite(left.s2) && left.s2 != 0);
}

// The regrouped stage is the stage as first written, to rounding, over a
// long run at the rumble's own tuning.
TEST(LanesTest, StageTapsAreTheStageRegrouped) {
    const double g = std::tan(0.125), d = 0.0244;
    const double h = g / ((d + g) * g + 1), p = 2 * h, q = -(d * g + 1 - g) * h;
    const StageTaps taps = TapsOf(g, p, q);
    FilterState regrouped, written;
    std::mt19937 generator(4);
    std::uniform_real_distribution<double> x(-1, 1);
    double largest = 0, largestDifference = 0;
    for (int n = 0; n < 200000; ++n) {
        const double in = x(generator);
        const double e = in - (p * written.s1 + q * written.s2);
        const double m = e * g + written.s1;
        written.s2 = written.s1;
        written.s1 = m;
        largest = std::max(largest, std::fabs(g * m));
        largestDifference = std::max(largestDifference, std::fabs(Stage(in, taps, regrouped) - g * m));
    }
    EXPECT_GT(largest, 0.1);
    EXPECT_LT(largestDifference, 1e-13);
}
#endif

// The rotating stage's tuning for a run: pairs and the odd tail alike,
// inside the tangent series, beyond it, and with a non-finite tuning.
TEST(LanesTest, TuningARunIsTuningEachFrame) {
    struct Case {
        double tuneHz, swing;
    };
    for (const Case c : {Case{30, 0.2}, Case{9000, 0.5}, Case{30, kNaN}, Case{kInf, 0.1}}) {
        PlatterSine sineOfRun, sineOfFrames;
        SurfaceNoise noise(Random(1), sineOfRun);
        noise.rotationPhase = 6.2;
        noise.rotationIncrement = 0.001;
        noise.rumbleTuneHz = c.tuneHz;
        noise.rumbleSwing = c.swing;
        noise.rumbleDamping = 0.7;
        noise.inverseSampleRate = 1.0 / 44100;
        SurfaceNoise frameByFrame = noise;
        frameByFrame.platter = &sineOfFrames;
        constexpr std::int32_t kFrames = 127;
        double g[kFrames], a[kFrames], b[kFrames], g1, a1, b1;
        noise.Tune({g, a, b}, kFrames);
        for (std::int32_t i = 0; i < kFrames; ++i) {
            frameByFrame.Tune({&g1, &a1, &b1}, 1);
            ASSERT_EQ(Bits(g[i]), Bits(g1)) << c.tuneHz << " " << i;
            ASSERT_EQ(Bits(a[i]), Bits(a1)) << c.tuneHz << " " << i;
            ASSERT_EQ(Bits(b[i]), Bits(b1)) << c.tuneHz << " " << i;
        }
        EXPECT_EQ(Bits(noise.rotationPhase), Bits(frameByFrame.rotationPhase));
    }
}

// The flutter's cubic over a stretch of positions, two at a time, against
// each position alone.
TEST(LanesTest, FlutterCubicOverAStretchIsEachPositionAlone) {
    const flutter_curve::Cubic cubic{0.3, -1.7, 2.5e-3, -0.19};
    std::mt19937 generator(13);
    std::uniform_real_distribution<double> position(-0.01, 1.01);
    constexpr std::int32_t kCount = 127;
    std::vector<double> stretch(kCount);
    for (double& u : stretch) u = position(generator);
    std::vector<double> alone = stretch;
    cubic.Over(stretch.data(), kCount);
    for (std::int32_t i = 0; i < kCount; ++i) {
        cubic.Over(&alone[i], 1);
        ASSERT_EQ(Bits(stretch[i]), Bits(alone[i])) << i;
    }
}

// A direct delay run against the same frames one at a time, for one line
// and for two lines sharing their delays: the stored sums (a non-finite one
// as 0), the clipped reads (a NaN as 0) and the last read offset.
TEST(LanesTest, DirectDelayRunIsItsFramesOneByOne) {
    constexpr std::int32_t kBehind = 700, kFrames = 127;
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> cell(-1.5, 1.5), delay(1, kBehind - 2);
    struct Channel {
        std::vector<double> ring, sums, out;
    };
    Channel channels[2];
    for (Channel& c : channels) {
        c.ring.resize(kBehind + kFrames + 1);
        for (double& x : c.ring) x = cell(generator);
        c.ring[kBehind - 300] = kNaN;
        c.sums.resize(kFrames);
        for (std::int32_t i = 0; i < kFrames; ++i) c.sums[i] = i == 5 ? kInf : i == 6 ? kNaN : cell(generator);
        c.out.resize(kFrames);
    }
    std::vector<double> delays(kFrames);
    for (std::int32_t i = 0; i < kFrames; ++i)
        delays[i] = i == 0 ? 1 : i == 1 ? kBehind - 2 : i == 2 ? 17 : delay(generator);
    const auto line = [&](Channel& c) {
        return direct_delay::Line{c.ring.data() + kBehind, c.sums.data(), c.out.data()};
    };

    // Each channel frame by frame, alone.
    Channel oneByOne[2] = {channels[0], channels[1]};
    std::int64_t lastOne = 0;
    for (Channel& c : oneByOne) {
        const direct_delay::Line one[] = {line(c)};
        for (std::int32_t i = 0; i < kFrames; ++i) lastOne = direct_delay::ScalarFrame(one, i, delays[i]);
    }
    const auto expectSame = [&](const Channel& run, const Channel& one) {
        for (std::int32_t i = 0; i < kFrames; ++i) {
            ASSERT_EQ(Bits(run.out[i]), Bits(one.out[i])) << i;
            ASSERT_TRUE(std::isfinite(run.out[i]) && std::fabs(run.out[i]) <= 1) << i;
        }
        for (std::size_t i = 0; i < run.ring.size(); ++i) ASSERT_EQ(Bits(run.ring[i]), Bits(one.ring[i])) << i;
        EXPECT_EQ(run.ring[kBehind + 5], 0);
        EXPECT_EQ(run.ring[kBehind + 6], 0);
    };

    Channel alone = channels[0];
    const direct_delay::Line one[] = {line(alone)};
    EXPECT_EQ(direct_delay::Run(one, delays.data(), kFrames), lastOne);
    expectSame(alone, oneByOne[0]);

    const direct_delay::Line both[] = {line(channels[0]), line(channels[1])};
    EXPECT_EQ(direct_delay::Run(both, delays.data(), kFrames), lastOne);
    expectSame(channels[0], oneByOne[0]);
    expectSame(channels[1], oneByOne[1]);
}

// The read between two cells comes from the delay alone: rounded up, and
// exactly what the rounding added.
TEST(LanesTest, ReadPointIsTheDelayRoundedUp) {
    struct Case {
        double delay, up, t;
    };
    for (const Case c :
         {Case{1, 1, 0}, Case{400.25, 401, 0.75}, Case{std::nextafter(2.0, 3.0), 3, 1 - (std::nextafter(2.0, 3.0) - 2)},
          Case{-2.5, -2, 0.5}, Case{1e300, 1e300, 0}, Case{kNaN, 0, 0}, Case{kInf, 0, 0}}) {
        const ReadPoint point = ReadPointOf(c.delay);
        EXPECT_EQ(point.up, c.up) << c.delay;
        EXPECT_EQ(point.t, c.t) << c.delay;
    }
}

}  // namespace

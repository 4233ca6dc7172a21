// The flutter generators and the flutter step: bounds, point timing,
// smoothness, the link between the channels and the history rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/effect/CaseNames.h"
#include "tests/effect/EffectRig.h"

namespace {

using Frame = std::pair<double, double>;

Frame Silence(long) { return {0, 0}; }

constexpr double kPeak = 0.18694025526754032;  // 0.83 to the ninth

// The flutter values of a run and the frames on which a new point was taken.
struct Curve {
    std::vector<double> left;
    std::vector<bool> newPoint;
};

Curve Record(EffectRig& rig, long frames) {
    Curve curve;
    double pos = rig.effect->v.flutterStateL.pos;
    rig.Run(frames, Silence, [&](long) {
        curve.left.push_back(rig.effect->v.flutterL);
        curve.newPoint.push_back(rig.effect->v.flutterStateL.pos > pos);
        pos = rig.effect->v.flutterStateL.pos;
    });
    return curve;
}

// The largest frame-to-frame change on point frames and on all others.
std::pair<double, double> LargestSteps(const Curve& curve) {
    double atPoints = 0, elsewhere = 0;
    for (std::size_t i = 1; i < curve.left.size(); ++i) {
        const double step = std::fabs(curve.left[i] - curve.left[i - 1]);
        (curve.newPoint[i] ? atPoints : elsewhere) = std::max(curve.newPoint[i] ? atPoints : elsewhere, step);
    }
    return {atPoints, elsewhere};
}

double RingCell(const TMorvaEffect& effect, const RingVariables& ring, double back) {
    double index = ring.write - back;
    if (index < ring.start) index += ring.end - ring.start + 1;
    return effect.MemoryRead(index, 0);
}

struct PointCase {
    float sampleRate;
    long shortest;  // frames between points
};

class PointTest : public ::testing::TestWithParam<PointCase> {};

}  // namespace

TEST(FlutterGeneratorTest, StaysWithinThePeakAndStartsAtZero) {
    TMorvaEffect effect(1);
    for (const bool at45 : {false, true}) {
        FlutterState state;
        const auto generate = [&] {
            return at45 ? effect.FlutterGen45(1.0 / 64, state) : effect.FlutterGen33(1.0 / 64, state);
        };
        EXPECT_EQ(generate(), 0);
        EXPECT_DOUBLE_EQ(state.angle, at45 ? 0.984 : 0.728);
        double high = 0, low = 0;
        for (int i = 0; i < 64 * 4000; ++i) {
            const double value = generate();
            high = std::max(high, value);
            low = std::min(low, value);
            ASSERT_TRUE(state.angle >= 0 && state.angle < 6.283185307179586);
        }
        EXPECT_LE(high, kPeak + 1e-12);
        EXPECT_GE(low, -kPeak - 1e-12);
        EXPECT_GT(high, 0.18);  // one bump up and one down per turn
        EXPECT_LT(low, -0.18);
    }
}

// 1 / step = 0.20846 s of frames between points at any rate, and the curve
// has no step where a point is taken.
TEST_P(PointTest, PointsComeEveryTimeConstantAndJoinSmoothly) {
    const PointCase c = GetParam();
    EffectRig rig(c.sampleRate);
    const Curve curve = Record(rig, static_cast<long>(4 * c.sampleRate));
    long last = -1, points = 0;
    for (long i = 0; i < static_cast<long>(curve.left.size()); ++i) {
        if (!curve.newPoint[i]) continue;
        if (last >= 0) {
            EXPECT_TRUE(i - last == c.shortest || i - last == c.shortest + 1) << i - last;
        }
        last = i;
        ++points;
    }
    EXPECT_EQ(points, 20);
    const auto [atPoints, elsewhere] = LargestSteps(curve);
    EXPECT_GT(elsewhere, 0);
    EXPECT_LE(atPoints, 1.5 * elsewhere);
}

INSTANTIATE_TEST_SUITE_P(Rates, PointTest, ::testing::Values(PointCase{44100, 9193}, PointCase{48000, 10006}),
                         [](const auto& info) { return RateName(info.param.sampleRate); });

// Switching speed keeps the position, the points and the angle; only the
// next point's angle step changes.
TEST(FlutterStepTest, SpeedChangeContinuesTheCurveWithTheOtherStep) {
    EffectRig rig(44100);
    rig.RunSilence(44100 + 3000);  // part-way between two points
    const FlutterState before = rig.effect->v.flutterStateL;
    rig.SetSlider(kSpeedSlider, kSpeed45Rpm);
    rig.RunSilence(1);
    const FlutterState& now = rig.effect->v.flutterStateL;
    EXPECT_DOUBLE_EQ(now.pos, before.pos - rig.effect->v.flutterStep);
    EXPECT_EQ(now.p0, before.p0);
    EXPECT_EQ(now.p2, before.p2);
    EXPECT_EQ(now.angle, before.angle);

    const Curve faster = Record(rig, 10000);  // long enough for exactly one point
    EXPECT_EQ(std::count(faster.newPoint.begin(), faster.newPoint.end(), true), 1);
    EXPECT_NEAR(std::fmod(before.angle + 0.984, 6.283185307179586), now.angle, 1e-12);
    const auto [atPoints, elsewhere] = LargestSteps(faster);
    EXPECT_LE(atPoints, 1.5 * elsewhere);
}

TEST(FlutterStepTest, SpeedBetweenTheStepsFreezesBothCurves) {
    EffectRig rig(44100);
    rig.SetSlider(kFlutterLinkSlider, 0);
    rig.RunSilence(44100);
    const EffectVariables before = rig.effect->v;
    rig.SetSlider(kSpeedSlider, 0.5);
    rig.Run(22050, Silence, [&](long) {
        const EffectVariables& v = rig.effect->v;
        ASSERT_EQ(v.flutterL, before.flutterL);
        ASSERT_EQ(v.flutterR, before.flutterR);
        ASSERT_EQ(v.flutterStateL.pos, before.flutterStateL.pos);
        ASSERT_EQ(v.flutterRingL.write, before.flutterRingL.write);
        ASSERT_EQ(v.flutterRingR.write, before.flutterRingR.write);
    });
}

// Linked, the right channel follows the left and its history stays empty;
// unlinked, it runs its own generator from where it was left (at rest the
// first time) and records pairs (0, value) in its own history.
TEST(FlutterStepTest, LinkedRightFollowsLeftUnlinkedRunsItsOwnCurve) {
    EffectRig rig(44100);
    rig.Run(44100, Silence, [&](long) { ASSERT_EQ(rig.effect->v.flutterR, rig.effect->v.flutterL); });
    const EffectVariables& v = rig.effect->v;
    EXPECT_EQ(v.flutterRingR.write, v.flutterRingR.start);
    for (double i = v.flutterRingR.start; i <= v.flutterRingR.end; ++i) ASSERT_EQ(rig.effect->MemoryRead(i, 0), 0);
    EXPECT_EQ(RingCell(*rig.effect, v.flutterRingL, 1), v.flutterL);
    EXPECT_EQ(RingCell(*rig.effect, v.flutterRingL, 2), 0);

    rig.SetSlider(kFlutterLinkSlider, 0);
    FlutterState own;
    double apart = 0;
    rig.Run(2 * 44100, Silence, [&](long) {
        ASSERT_EQ(v.flutterR, rig.effect->FlutterGen33(v.flutterStep, own));
        ASSERT_EQ(RingCell(*rig.effect, v.flutterRingR, 1), v.flutterR);
        ASSERT_EQ(RingCell(*rig.effect, v.flutterRingR, 2), 0);
        apart = std::max(apart, std::fabs(v.flutterR - v.flutterL));
    });
    EXPECT_EQ(v.flutterRingR.write - v.flutterRingR.start, 4 * 44100);
    EXPECT_GT(apart, 0.01);

    rig.SetSlider(kFlutterLinkSlider, 1);
    const double rightWrite = v.flutterRingR.write;
    rig.Run(100, Silence, [&](long) { ASSERT_EQ(v.flutterR, v.flutterL); });
    EXPECT_EQ(v.flutterRingR.write, rightWrite);
}

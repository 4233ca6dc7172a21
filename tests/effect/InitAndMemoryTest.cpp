// The init section's memory layout, repeated resumes, and the promise that
// the audio path never creates memory blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/effect/EffectRig.h"

namespace {

using Frame = std::pair<double, double>;

Frame Tone(long i) { return {0.4 * std::sin(i * 0.02), 0.3 * std::cos(i * 0.013)}; }

// Every read of the ring's own cells answers 0: between two cells, so that
// all four the cubic read takes count.
bool RingIsClear(TMorvaEffect& effect, const RingVariables& ring) {
    const double size = ring.end - ring.start + 1;
    for (double delay = -3.5; delay < size - 3; ++delay) {
        double readPos = 0;
        if (effect.ReadRingCubic(delay, readPos, ring) != 0) return false;
    }
    return true;
}

// A state chunk: the marker, then sliders 1 to 64.
std::vector<float> Chunk(double depth) {
    std::vector<float> chunk(65, 0.0f);
    chunk[0] = -1000;
    chunk[kFlutterLinkSlider] = 1;
    chunk[kFlutterDepthSlider] = static_cast<float>(depth);
    chunk[kNoiseVolumeSlider] = 1;
    chunk[kGateSlider] = 1;
    return chunk;
}

}  // namespace

TEST(InitTest, LaysOutTheRingsAndReadsTheHost) {
    EffectRig rig(48000);
    const EffectVariables& v = rig.effect->v;
    EXPECT_EQ(v.nextFreeIndex, 2073540);
    const struct {
        const RingVariables& ring;
        double start, end;
    } rings[] = {{v.delayRingL, 8004, 40770},
                 {v.delayRingR, 40772, 73538},
                 {v.flutterRingL, 73540, 573540},
                 {v.flutterRingR, 1073540, 1573540}};
    for (const auto& r : rings) {
        EXPECT_EQ(r.ring.start, r.start);
        EXPECT_EQ(r.ring.end, r.end);
        EXPECT_EQ(r.ring.write, r.start);
    }
    EXPECT_EQ(v.sampleRate, 48000);
    EXPECT_EQ(v.inverseSampleRate, 1.0 / 48000);
    EXPECT_EQ(v.inputCount, 2);
    EXPECT_EQ(v.rotationRps, 0.55555555);
    EXPECT_EQ(v.envelopeDb, -144);
    EXPECT_EQ(v.flutterTimeMs, 480);
    EXPECT_EQ(rig.effect->drawRate, 30);
}

// Ten seconds at both speeds, linked and unlinked, fill every ring: the
// blocks were all made by the init section.
TEST(MemoryTest, ProcessingCreatesNoBlocks) {
    EffectRig rig(44100);
    const std::size_t blocks = rig.effect->BlockCount();
    rig.Run(44100 * 10, Tone, [&](long i) {
        if (i == 44100) rig.SetSlider(kFlutterLinkSlider, 0);
        if (i == 3 * 44100) rig.SetSlider(kSpeedSlider, kSpeed45Rpm);
    });
    EXPECT_EQ(rig.effect->BlockCount(), blocks);
}

// Every resume lays the memory out again in the same place: the rings
// restart empty, the memory does not grow, and the flutter generators carry
// on.
TEST(MemoryTest, RepeatedResumesClearTheRingsInPlace) {
    EffectRig rig(44100);
    const std::size_t blocks = rig.effect->BlockCount();
    rig.SetSlider(kFlutterLinkSlider, 0);
    rig.Run(44100, Tone);
    const FlutterState flutter = rig.effect->v.flutterStateL;
    for (int resume = 0; resume < 20; ++resume) rig.effect->InitAndSlider();

    const EffectVariables& v = rig.effect->v;
    EXPECT_EQ(rig.effect->BlockCount(), blocks);
    EXPECT_EQ(v.nextFreeIndex, 2073540);
    for (const RingVariables* ring : {&v.delayRingL, &v.delayRingR, &v.flutterRingL, &v.flutterRingR}) {
        EXPECT_EQ(ring->write, ring->start);
        EXPECT_TRUE(RingIsClear(*rig.effect, *ring));
    }
    EXPECT_EQ(v.flutterStateL.angle, flutter.angle);
    EXPECT_EQ(v.flutterStateL.pos, flutter.pos);

    // And it still sounds: the impulse response is intact after the resumes.
    rig.SetSlider(kFlutterDepthSlider, 0);
    rig.SetSlider(kNoiseVolumeSlider, 0);
    const StereoSignal out = rig.Run(500, [](long i) { return Frame(i == 44100 + 10 ? 0.5 : 0.0, 0); });
    EXPECT_EQ(out.left[411], 0.5);
}

// A chunk may carry any depth; reads far outside the delay line find no
// block and create none.
TEST(MemoryTest, WildFlutterDepthFromAChunkCreatesNoBlocks) {
    for (const double depth : {1e9, -1e9, 3e38, -3e38, 2e6}) {
        EffectRig rig(44100);
        const std::vector<float> chunk = Chunk(depth);
        rig.effect->SetState(chunk.data(), static_cast<std::uint32_t>(chunk.size() * sizeof(float)));
        ASSERT_EQ(rig.effect->sharedSliders.Get(kFlutterDepthSlider), static_cast<float>(depth));
        const std::size_t blocks = rig.effect->BlockCount();
        const StereoSignal out = rig.Run(3 * 44100, Tone, [&](long i) {
            if (i == 44100) rig.SetSlider(kFlutterLinkSlider, 0);
        });
        EXPECT_EQ(rig.effect->BlockCount(), blocks) << depth;
        for (long i = 0; i < 3 * 44100; ++i)
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::fabs(out.right[i]) <= 1) << depth << " " << i;
    }
}

#include <gtest/gtest.h>

#include "runtime/TMorva.h"

namespace {

class Recorder : public TMorva {
public:
    void OnInit() override { calls += "I"; }
    void OnSlider() override { calls += "S"; }
    void OnSerialize() override {
        calls += "Z";
        for (int n = 1; n <= 3; ++n) FileVar(slider[n]);
    }
    std::string calls;
};

std::int64_t fakeNow = 0;
std::int64_t FakeClock() { return fakeNow; }

}  // namespace

TEST(TMorva, ResetClearsMemoryAndStringsButKeepsSliders) {
    Recorder effect;
    effect.MemoryCell(5, 0) = 1;
    effect.StringSlot(10000) = "x";
    effect.FileNameSlot(0) = "f";
    effect.slider[1] = 0.5;
    effect.Reset();
    EXPECT_EQ(effect.MemoryRead(5, 0), 0);
    EXPECT_TRUE(effect.strings.empty());
    EXPECT_EQ(effect.fileNames.size(), 1u);
    EXPECT_EQ(effect.slider[1], 0.5);
}

TEST(TMorva, EnsureInitRunsInitOnlyOnce) {
    Recorder effect;
    EXPECT_EQ(effect.EnsureInit(), 1u);
    EXPECT_EQ(effect.EnsureInit(), 2u);
    EXPECT_EQ(effect.calls, "I");
    effect.InitAndSlider();
    EXPECT_EQ(effect.calls, "IIS");
    EXPECT_EQ(effect.initCount, 2);
}

TEST(TMorva, StateRoundTripAndRestoreOrder) {
    Recorder saver;
    saver.slider[1] = 1;
    saver.slider[2] = 0.1;
    saver.slider[3] = 350;
    void* data = nullptr;
    const std::uint32_t size = saver.GetState(&data);
    ASSERT_EQ(size, 16u);
    const std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    EXPECT_EQ(chunk[0], 0x00);  // -1000.0f little-endian: 00 00 7A C4
    EXPECT_EQ(chunk[2], 0x7a);
    EXPECT_EQ(chunk[3], 0xc4);

    Recorder loader;
    EXPECT_EQ(loader.SetState(chunk.data(), size), size);
    EXPECT_EQ(loader.calls, "IZS");
    EXPECT_EQ(loader.slider[1], 1);
    EXPECT_EQ(loader.slider[2], static_cast<double>(0.1f));
    EXPECT_EQ(loader.slider[3], 350);
    loader.SetState(chunk.data(), size);
    EXPECT_EQ(loader.calls, "IZSZS");  // init only before the first restore
}

TEST(TMorva, BadChunksChangeNothing) {
    Recorder effect;
    effect.slider[1] = 7;
    const float wrongMarker[2] = {1.0f, 3.0f};
    EXPECT_EQ(effect.SetState(wrongMarker, sizeof wrongMarker), sizeof wrongMarker);
    EXPECT_EQ(effect.SetState(wrongMarker, 3), 3u);
    EXPECT_EQ(effect.calls, "");
    EXPECT_EQ(effect.slider[1], 7);

    const float markerOnly = -1000.0f;
    effect.SetState(&markerOnly, 4);
    EXPECT_EQ(effect.calls, "IZS");
    EXPECT_EQ(effect.slider[1], 7);
}

TEST(TMorva, SavingWhatWasJustSavedIsStable) {
    Recorder effect;
    effect.slider[2] = 4;
    void* data = nullptr;
    const std::uint32_t size = effect.GetState(&data);
    // A host may hand back the very bytes it was given.
    effect.SetState(data, size);
    EXPECT_EQ(effect.slider[2], 4);
    void* again = nullptr;
    EXPECT_EQ(effect.GetState(&again), size);
}

TEST(TMorva, EmptySerializationSavesNothing) {
    TMorva effect;
    void* data = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(effect.GetState(&data), 0u);
    EXPECT_EQ(data, reinterpret_cast<void*>(0x1));
}

TEST(TMorva, IdleRedrawRespectsTheRate) {
    TMorva effect;  // no wrapper: a redraw request goes nowhere, but the timer still runs
    effect.clockMilliseconds = &FakeClock;
    fakeNow = 20;
    effect.IdleRedraw();
    EXPECT_EQ(effect.lastRedrawMs, 0);  // drawRate 0: never
    effect.drawRate = 30;
    effect.IdleRedraw();
    EXPECT_EQ(effect.lastRedrawMs, 0);  // 20 ms is not more than 33.3
    int redraws = 0;
    for (fakeNow = 30; fakeNow <= 330; fakeNow += 10) {
        const std::int64_t before = effect.lastRedrawMs;
        effect.IdleRedraw();
        if (effect.lastRedrawMs != before) ++redraws;
    }
    EXPECT_EQ(redraws, 8);  // every fourth 10 ms idle: 40, 80, ..., 320
}

#include <gtest/gtest.h>

#include "runtime/TMorva.h"

namespace {

class Recorder : public TMorva {
public:
    void OnInit() override { calls += "I"; }
    void OnSlider() override { calls += "S"; }
    void OnSerialize() override {
        calls += "Z";
        for (int n = 1; n <= 3; ++n) FileVarSlider(n);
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
    effect.sharedSliders.Set(1, 0.5);
    effect.Reset();
    EXPECT_EQ(effect.MemoryRead(5, 0), 0);
    EXPECT_TRUE(effect.strings.empty());
    EXPECT_EQ(effect.fileNames.size(), 1u);
    EXPECT_EQ(effect.sharedSliders.Get(1), 0.5);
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

// A restore into an instance a resume has initialised, or one restored
// before, must not lay it out again under the audio thread; after a Reset
// the first restore initialises again.
TEST(TMorva, RestoreInitialisesOnlyAnInstanceNothingInitialised) {
    Recorder effect;
    effect.InitAndSlider();
    const float markerOnly = -1000.0f;
    effect.SetState(&markerOnly, 4);
    EXPECT_EQ(effect.calls, "ISZ");
    effect.Reset();
    effect.SetState(&markerOnly, 4);
    EXPECT_EQ(effect.calls, "ISZIZ");
}

TEST(TMorva, StateRoundTripAndRestoreOrder) {
    Recorder saver;
    saver.sharedSliders.Set(1, 1);
    saver.sharedSliders.Set(2, 0.1);
    saver.sharedSliders.Set(3, 350);
    void* data = nullptr;
    const std::uint32_t size = saver.GetState(&data);
    ASSERT_EQ(size, 16u);
    const std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    EXPECT_EQ(chunk[0], 0x00);  // -1000.0f little-endian: 00 00 7A C4
    EXPECT_EQ(chunk[2], 0x7a);
    EXPECT_EQ(chunk[3], 0xc4);

    Recorder loader;
    EXPECT_EQ(loader.SetState(chunk.data(), size), size);
    // The host reads the values back at once; the audio sections, and the
    // slider section, take them at the start of the next block.
    EXPECT_EQ(loader.calls, "IZ");
    EXPECT_EQ(loader.sharedSliders.Get(1), 1);
    EXPECT_EQ(loader.sharedSliders.Get(2), static_cast<double>(0.1f));
    EXPECT_EQ(loader.sharedSliders.Get(3), 350);
    EXPECT_EQ(loader.slider[3], 0);
    loader.StartBlock();
    EXPECT_EQ(loader.calls, "IZS");
    EXPECT_EQ(loader.slider[1], 1);
    EXPECT_EQ(loader.slider[2], static_cast<double>(0.1f));
    EXPECT_EQ(loader.slider[3], 350);
    loader.SetState(chunk.data(), size);
    loader.StartBlock();
    EXPECT_EQ(loader.calls, "IZSZS");  // init only before the first restore
}

TEST(TMorva, BadChunksChangeNothing) {
    Recorder effect;
    effect.sharedSliders.Set(1, 7);
    const float wrongMarker[2] = {1.0f, 3.0f};
    EXPECT_EQ(effect.SetState(wrongMarker, sizeof wrongMarker), sizeof wrongMarker);
    EXPECT_EQ(effect.SetState(wrongMarker, 3), 3u);
    EXPECT_EQ(effect.calls, "");
    EXPECT_EQ(effect.sharedSliders.Get(1), 7);

    const float markerOnly = -1000.0f;
    effect.SetState(&markerOnly, 4);
    EXPECT_EQ(effect.calls, "IZ");
    EXPECT_EQ(effect.sharedSliders.Get(1), 7);
}

TEST(TMorva, SavingWhatWasJustSavedIsStable) {
    Recorder effect;
    effect.sharedSliders.Set(2, 4);
    void* data = nullptr;
    const std::uint32_t size = effect.GetState(&data);
    // A host may hand back the very bytes it was given.
    effect.SetState(data, size);
    EXPECT_EQ(effect.sharedSliders.Get(2), 4);
    void* again = nullptr;
    EXPECT_EQ(effect.GetState(&again), size);
    EXPECT_EQ(again, data);  // same size, same place
}

// What a save handed out stays as it was through restores, until the next
// save: a host may still be copying it on another thread.
TEST(TMorva, ARestoreLeavesTheLastSaveAlone) {
    Recorder effect;
    effect.sharedSliders.Set(1, 3);
    void* data = nullptr;
    const std::uint32_t size = effect.GetState(&data);
    const std::vector<unsigned char> saved(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    const float other[] = {-1000.0f, 9, 8, 7, 6, 5, 4, 3};
    effect.SetState(other, sizeof other);
    EXPECT_EQ(effect.sharedSliders.Get(1), 9);
    EXPECT_EQ(std::vector<unsigned char>(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size),
              saved);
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

// The hand-over of slider values to the audio thread: a block sees a
// restore's values all together or not yet, never a mix, and never waits.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "runtime/SliderBank.h"

namespace {

using Values = double[SliderBank::kCount];

// Every value of a set written as one batch is its generation number.
void WriteSet(SliderBank& bank, double generation) {
    const SliderBank::Batch batch(bank);
    for (std::int32_t n = 0; n < SliderBank::kCount; ++n) bank.Set(n, generation);
}

}  // namespace

TEST(SliderBank, TakesOnlyWhatChangedAndNothingWhileABatchIsOpen) {
    SliderBank bank;
    Values taken = {};
    EXPECT_TRUE(bank.Take(taken));  // the first take copies whatever is there
    EXPECT_FALSE(bank.Take(taken));

    bank.Set(4 + SliderBank::kCount, 350);  // numbers wrap as everywhere
    EXPECT_EQ(bank.Get(4), 350);
    EXPECT_TRUE(bank.Take(taken));
    EXPECT_EQ(taken[4], 350);

    {
        const SliderBank::Batch batch(bank);
        bank.Set(1, 1);
        bank.Set(2, 0);
        EXPECT_EQ(bank.Get(1), 1);  // the host reads it back at once
        EXPECT_FALSE(bank.Take(taken));
        EXPECT_EQ(taken[1], 0);
    }
    EXPECT_TRUE(bank.Take(taken));
    EXPECT_EQ(taken[1], 1);
    EXPECT_EQ(taken[2], 0);
}

// One thread restores whole sets as fast as it can while another takes them:
// every set taken is one that was written, whole.
TEST(SliderBank, ATakenSetIsNeverAMixOfTwoRestores) {
    SliderBank bank;
    WriteSet(bank, 0);
    std::atomic<bool> done{false};
    std::thread restorer([&] {
        for (int generation = 1; generation <= 20000; ++generation) WriteSet(bank, generation);
        done = true;
    });

    Values taken = {};
    long copies = 0, mixes = 0;
    double last = -1;
    for (;;) {
        const bool finished = done;
        if (!bank.Take(taken)) {
            if (finished) break;  // nothing was left to take
            continue;
        }
        ++copies;
        for (std::int32_t n = 1; n < SliderBank::kCount; ++n)
            if (taken[n] != taken[0]) ++mixes;
        EXPECT_GE(taken[0], last);  // never an older set after a newer one
        last = taken[0];
    }
    restorer.join();
    EXPECT_EQ(mixes, 0);
    EXPECT_GT(copies, 0);
    EXPECT_EQ(taken[0], 20000);
}

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "runtime/CMorvaMemory.h"
#include "runtime/IndexRule.h"

TEST(IndexRule, BiasAndTruncation) {
    struct Case {
        double x;
        std::int32_t index;
    };
    const Case cases[] = {
        {2.99995, 3},
        {3.0, 3},
        {-0.00005, 0},
        {-3.5, -3},
        {10000.99995, 10001},
        {-1.0, -1},
        {std::numeric_limits<double>::quiet_NaN(), INT32_MIN},
        {1e300, INT32_MIN},
        {-1e300, INT32_MIN},
        {2147483647.0, 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberToIndex(c.x), c.index) << c.x;
}

TEST(Memory, SumsReachTheSameCell) {
    CMorvaMemory memory;
    memory.MemoryCell(2, 0.99995) = 7;
    EXPECT_EQ(memory.MemoryCell(3, 0), 7);
    memory.MemoryCell(65536, 0) = 5;
    EXPECT_EQ(memory.MemoryCell(0, 65536), 5);
    memory.MemoryCell(0, -0.00005) = 9;
    EXPECT_EQ(memory.MemoryCell(0, 0), 9);
}

TEST(Memory, NegativeIndicesLiveInNegativeBlocks) {
    CMorvaMemory memory;
    memory.MemoryCell(-1, 0) = 1;
    memory.MemoryCell(65535, 0) = 2;
    EXPECT_EQ(memory.MemoryCell(-1, 0), 1);
    EXPECT_EQ(memory.MemoryCell(0, -3.5), 0);  // index -3: cell 65533 of block -1, untouched
    memory.MemoryCell(0, -3.5) = 3;
    EXPECT_EQ(memory.MemoryCell(-3, 0), 3);
    EXPECT_EQ(memory.BlockCount(), 2u);
    // NaN and out-of-range sums address the lowest cell rather than failing.
    memory.MemoryCell(std::numeric_limits<double>::quiet_NaN(), 0) = 4;
    EXPECT_EQ(memory.MemoryCell(-2147483648.0, 0), 4);
}

TEST(Memory, WritesCreateBlocksReadsDoNot) {
    CMorvaMemory memory;
    EXPECT_EQ(memory.MemoryRead(1e9, 0), 0);
    EXPECT_EQ(memory.MemoryRead(-1e9, 0), 0);
    EXPECT_EQ(memory.BlockCount(), 0u);
    double& cell = memory.MemoryCell(100, 0);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(memory.BlockCount(), 1u);
    cell = 1.5;
    // References stay valid while other blocks appear.
    for (int block = 1; block < 20; ++block) memory.MemoryCell(block * 65536.0, 0) = block;
    EXPECT_EQ(cell, 1.5);
    EXPECT_EQ(memory.MemoryRead(100, 0), 1.5);
    memory.FreeMemory();
    EXPECT_EQ(memory.BlockCount(), 0u);
    EXPECT_EQ(memory.MemoryRead(100, 0), 0);
}

TEST(Memory, ConcurrentFirstTouchesAgreeOnOneBlock) {
    // The editor reads while the audio thread writes; both may create blocks.
    for (int round = 0; round < 20; ++round) {
        CMorvaMemory memory;
        std::vector<std::thread> threads;
        std::vector<double*> seen(4);
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&memory, &seen, t] {
                for (int block = 0; block < 64; ++block) memory.MemoryCell(block * 65536.0 + t, 0) += 1;
                seen[t] = &memory.MemoryCell(7 * 65536.0, 0);
            });
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(memory.BlockCount(), 64u);
        for (int t = 0; t < 4; ++t) {
            EXPECT_EQ(seen[t], seen[0]);
            EXPECT_EQ(memory.MemoryRead(5 * 65536.0 + t, 0), 1);
        }
    }
}

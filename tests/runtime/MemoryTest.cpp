/*
 * Tests the index rule that turns a double into a cell index, and the block-based memory built on
 * it. Cells are doubles grouped in blocks of 65536, and a block comes into being when a cell in it
 * is first taken by reference, never by a plain read. The tests cover two addends summed into one
 * index, negative indices, stable references, concurrent first touches, and MakeResident paging a
 * range in without changing values or losing a concurrent writer's stores.
 */
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <thread>
#include <vector>

#include "runtime/CMorvaMemory.h"
#include "runtime/IndexRule.h"
#include "runtime/SharedNumber.h"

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
    // Each case shows a small upward bias before truncation toward zero: 2.99995 becomes 3 and
    // 10000.99995 becomes 10001, while -3.5 truncates to -3. NaN and values beyond int32 map to
    // INT32_MIN.
    for (const Case& c : cases) EXPECT_EQ(NumberToIndex(c.x), c.index) << c.x;
}

TEST(Memory, SumsReachTheSameCell) {
    CMorvaMemory memory;
    // The two arguments are added before the rule is applied, so 2 + 0.99995 lands on index 3.
    memory.MemoryCell(2, 0.99995) = 7;
    EXPECT_EQ(memory.MemoryCell(3, 0), 7);
    // Index 65536 starts the second block and is reached the same way whether it comes as the base
    // or the offset.
    memory.MemoryCell(65536, 0) = 5;
    EXPECT_EQ(memory.MemoryCell(0, 65536), 5);
    memory.MemoryCell(0, -0.00005) = 9;
    EXPECT_EQ(memory.MemoryCell(0, 0), 9);
}

TEST(Memory, NegativeIndicesLiveInNegativeBlocks) {
    CMorvaMemory memory;
    memory.MemoryCell(-1, 0) = 1;
    // Index 65535 is the last cell of block 0, a different cell from index -1, which is the last
    // cell of block -1.
    memory.MemoryCell(65535, 0) = 2;
    EXPECT_EQ(memory.MemoryCell(-1, 0), 1);
    EXPECT_EQ(memory.MemoryCell(0, -3.5), 0);  // index -3: cell 65533 of block -1, untouched
    memory.MemoryCell(0, -3.5) = 3;
    EXPECT_EQ(memory.MemoryCell(-3, 0), 3);
    // Only blocks 0 and -1 were touched.
    EXPECT_EQ(memory.BlockCount(), 2u);
    // NaN and out-of-range sums address the lowest cell rather than failing.
    memory.MemoryCell(std::numeric_limits<double>::quiet_NaN(), 0) = 4;
    // -2147483648.0 is INT32_MIN itself, the index that NaN maps to.
    EXPECT_EQ(memory.MemoryCell(-2147483648.0, 0), 4);
}

TEST(Memory, WritesCreateBlocksReadsDoNot) {
    CMorvaMemory memory;
    // Reading an untouched cell gives 0 without creating a block, even far outside any existing
    // block.
    EXPECT_EQ(memory.MemoryRead(1e9, 0), 0);
    EXPECT_EQ(memory.MemoryRead(-1e9, 0), 0);
    EXPECT_EQ(memory.BlockCount(), 0u);
    // MemoryCell returns a reference and creates the block on first use, with its cells at zero.
    double& cell = memory.MemoryCell(100, 0);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(memory.BlockCount(), 1u);
    cell = 1.5;
    // References stay valid while other blocks appear.
    for (int block = 1; block < 20; ++block) memory.MemoryCell(block * 65536.0, 0) = block;
    EXPECT_EQ(cell, 1.5);
    EXPECT_EQ(memory.MemoryRead(100, 0), 1.5);
    // FreeMemory drops every block, so earlier cells read 0 again.
    memory.FreeMemory();
    EXPECT_EQ(memory.BlockCount(), 0u);
    EXPECT_EQ(memory.MemoryRead(100, 0), 0);
}

TEST(Memory, ConcurrentFirstTouchesAgreeOnOneBlock) {
    // The editor reads while the audio thread writes; both may create blocks.
    for (int round = 0; round < 20; ++round) {
        CMorvaMemory memory;
        std::vector<std::thread> threads;
        // Each thread records the address of cell 7 * 65536. If all four see the same address,
        // only one block was created there.
        std::vector<double*> seen(4);
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&memory, &seen, t] {
                // Each thread adds 1 to its own cell t in each of the 64 blocks, so every such
                // cell must end at exactly 1 with no increment lost.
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

#if defined(__linux__)
// Whether the page under `cell` is in memory, without touching it.
bool PageResident(const double& cell) {
    // The address is rounded down to its page start, as mincore requires. Bit 0 of the returned
    // byte marks the page as resident.
    const long page = sysconf(_SC_PAGESIZE);
    const auto address = reinterpret_cast<std::uintptr_t>(&cell) & ~static_cast<std::uintptr_t>(page - 1);
    unsigned char state = 0;
    return mincore(reinterpret_cast<void*>(address), static_cast<std::size_t>(page), &state) == 0 && (state & 1);
}
#endif

// Ranges across a block boundary, among negative indices and within a page:
// every page of the range comes in, nothing beyond, and no value changes.
TEST(Memory, MakeResidentBringsTheRangeInAndKeepsItsValues) {
    struct Case {
        const char* name;
        double first, last;
    };
    const Case cases[] = {
        {"across a block boundary", 65536 - 5000, 65536 + 5000},
        {"negative", -70000, -60000},
        {"within one page", 100, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMorvaMemory memory;
        memory.MemoryCell(c.first, 0) = 1.5;
        memory.MemoryCell(c.last, 0) = -2.5;
        memory.MakeResident(c.first, c.last);
        EXPECT_EQ(memory.MemoryRead(c.first, 0), 1.5);
        EXPECT_EQ(memory.MemoryRead(c.last, 0), -2.5);
        EXPECT_EQ(memory.MemoryRead(c.last, 1), 0);
#if defined(__linux__)
        // 512 eight-byte cells make 4096 bytes, so the loop checks one cell per page of that size.
        constexpr double kCellsPerPage = 512;
        for (double index = c.first; index < c.last; index += kCellsPerPage)
            EXPECT_TRUE(PageResident(memory.MemoryCell(index, 0))) << index;
        // A cell four pages past the end of the range must stay out, showing that MakeResident
        // brought in no more than the range.
        EXPECT_FALSE(PageResident(memory.MemoryCell(c.last, 4 * kCellsPerPage)));
#endif
    }
    CMorvaMemory memory;
    // A reversed range does nothing and creates no block.
    memory.MakeResident(10, 5);
    EXPECT_EQ(memory.BlockCount(), 0u);
}

// The audio thread may be writing the very cells being brought in: each of
// its writes survives.
TEST(Memory, MakeResidentBesideAWriterLosesNoWrite) {
    // This spans four blocks of 65536 cells, and each one is created before the writer starts.
    constexpr int kCells = 4 * 65536;
    CMorvaMemory memory;
    memory.MemoryCell(0, 0) = 0;
    memory.MemoryCell(kCells - 1, 0) = 0;  // the blocks exist before the writer starts, as the rings' do
    for (int block = 1; block < 4; ++block) memory.MemoryCell(block * 65536.0, 0) = 0;
    std::thread writer([&memory] {
        // The writer stores index + 1 in each cell, going from the top down, so a lost write shows
        // up later as a cell that reads anything else.
        for (int index = kCells - 1; index >= 0; --index) StoreCell(memory.MemoryCell(index, 0), index + 1.0);
    });
    memory.MakeResident(0, kCells - 1);
    writer.join();
    int lost = 0;
    // Each mismatch counts as one lost write.
    for (int index = 0; index < kCells; ++index) lost += memory.MemoryRead(index, 0) != index + 1.0;
    EXPECT_EQ(lost, 0);
}

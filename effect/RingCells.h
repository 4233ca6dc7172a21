// Direct access to the memory cells under the effect's rings. The init
// section creates every block its rings use and records it here; blocks never
// move until Reset frees them (which forgets the record), so the audio path
// reaches a ring cell with one table look-up instead of a memory look-up, and
// never creates a block.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/CMorvaMemory.h"
#include "runtime/IndexRule.h"

class RingCells {
public:
    // Blocks 0 to 31 hold the whole layout (indices below 2073540).
    static constexpr std::int32_t kBlocks = 32;

    // Creates (if need be) and records the blocks under cells first to last.
    void Map(CMorvaMemory& memory, double first, double last) {
        const std::int32_t from = NumberToIndex(first), to = NumberToIndex(last);
        if (from < 0 || to < from || to >= kBlocks * CMorvaMemory::kCellsPerBlock) return;
        for (std::int32_t block = from >> 16; block <= to >> 16; ++block)
            blocks_[block].store(&memory.MemoryCell(static_cast<double>(block) * CMorvaMemory::kCellsPerBlock, 0),
                                 std::memory_order_release);
    }

    void Forget() {
        for (auto& block : blocks_) block.store(nullptr, std::memory_order_release);
    }

    // The cell a whole-number index selects and the count - 1 cells after
    // it, when all lie in one recorded block; else null, and the memory's own
    // look-up decides.
    double* Cells(double index, std::int32_t count) const {
        if (!(index >= 0 && index < kBlocks * static_cast<double>(CMorvaMemory::kCellsPerBlock))) return nullptr;
        const auto i = static_cast<std::int32_t>(index);
        if (i != index) return nullptr;
        const std::int32_t cell = i & (CMorvaMemory::kCellsPerBlock - 1);
        double* const block = blocks_[i >> 16].load(std::memory_order_acquire);
        return block && cell + count <= CMorvaMemory::kCellsPerBlock ? block + cell : nullptr;
    }

    // The cell a whole-number index selects, with the cells of its block
    // before it and from it on; a null cell when Cells would answer null.
    struct Stretch {
        double* cell;
        std::int32_t before, from;
    };
    Stretch StretchAt(double index) const {
        double* const cell = Cells(index, 1);
        if (!cell) return {nullptr, 0, 0};
        const std::int32_t before = static_cast<std::int32_t>(index) & (CMorvaMemory::kCellsPerBlock - 1);
        return {cell, before, CMorvaMemory::kCellsPerBlock - before};
    }

private:
    // Atomic because the init section may record the blocks on the host's
    // user-interface thread (a first chunk restore) while the audio thread
    // looks them up; on x86-64 they cost what plain loads and stores do.
    std::atomic<double*> blocks_[kBlocks] = {};
};

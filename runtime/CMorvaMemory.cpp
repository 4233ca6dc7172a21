#include "runtime/CMorvaMemory.h"

#include <cstdlib>
#include <new>

#include "runtime/IndexRule.h"

namespace {

struct Address {
    std::size_t block;  // 0 .. 65535, block number + 32768
    std::size_t cell;
};

Address AddressOf(double base, double offset) {
    const std::int32_t index = NumberToIndex(base + offset);
    return {static_cast<std::size_t>((index >> 16) + 32768), static_cast<std::size_t>(index & 65535)};
}

}  // namespace

CMorvaMemory::CMorvaMemory() : blocks_(new std::atomic<double*>[kBlockCount]) {
    for (std::int32_t i = 0; i < kBlockCount; ++i) blocks_[i].store(nullptr, std::memory_order_relaxed);
}

CMorvaMemory::~CMorvaMemory() { FreeMemory(); }

double& CMorvaMemory::MemoryCell(double base, double offset) {
    const Address at = AddressOf(base, offset);
    double* block = blocks_[at.block].load(std::memory_order_acquire);
    if (!block) {
        // calloc gives zeroed pages that only become resident when written.
        double* fresh = static_cast<double*>(std::calloc(kCellsPerBlock, sizeof(double)));
        if (!fresh) throw std::bad_alloc();
        if (blocks_[at.block].compare_exchange_strong(block, fresh, std::memory_order_acq_rel)) {
            block = fresh;
        } else {
            std::free(fresh);  // another thread published the block first; use theirs
        }
    }
    return block[at.cell];
}

double CMorvaMemory::MemoryRead(double base, double offset) const {
    const Address at = AddressOf(base, offset);
    const double* block = blocks_[at.block].load(std::memory_order_acquire);
    return block ? block[at.cell] : 0.0;
}

void CMorvaMemory::FreeMemory() {
    for (std::int32_t i = 0; i < kBlockCount; ++i) std::free(blocks_[i].exchange(nullptr, std::memory_order_acq_rel));
}

std::size_t CMorvaMemory::BlockCount() const {
    std::size_t count = 0;
    for (std::int32_t i = 0; i < kBlockCount; ++i)
        if (blocks_[i].load(std::memory_order_relaxed)) ++count;
    return count;
}

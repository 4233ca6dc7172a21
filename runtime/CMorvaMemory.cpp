#include "runtime/CMorvaMemory.h"

#include <new>

#include "runtime/IndexRule.h"
#include "runtime/Platform.h"
#include "runtime/SharedNumber.h"

namespace {

struct Address {
    std::size_t block;  // 0 .. 65535, block number + 32768
    std::size_t cell;
};

constexpr std::size_t kBlockBytes = CMorvaMemory::kCellsPerBlock * sizeof(double);
// Cells per page of the smallest page size in use (4 KiB); touching one cell
// in every such stretch reaches every page.
constexpr std::int32_t kCellsPerPage = 4096 / sizeof(double);

// An atomic OR with 0 leaves the cell as it was, but as a write it faults
// the page in writable at once: a read followed by a write would take two
// faults, one for the shared zero page and one to copy it.
void TouchForWriting(double& cell) {
    static_assert(sizeof(double) == sizeof(std::uint64_t), "a cell is one 64-bit word");
    __atomic_fetch_or(reinterpret_cast<std::uint64_t*>(&cell), std::uint64_t{0}, __ATOMIC_RELAXED);
}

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
        // Zeroed pages that only become resident when written.
        double* fresh = static_cast<double*>(AllocateZeroedPages(kBlockBytes));
        if (!fresh) throw std::bad_alloc();
        if (blocks_[at.block].compare_exchange_strong(block, fresh, std::memory_order_acq_rel)) {
            block = fresh;
        } else {
            FreePages(fresh, kBlockBytes);  // another thread published the block first; use theirs
        }
    }
    return block[at.cell];
}

double CMorvaMemory::MemoryRead(double base, double offset) const {
    const Address at = AddressOf(base, offset);
    const double* block = blocks_[at.block].load(std::memory_order_acquire);
    return block ? LoadCell(block[at.cell]) : 0.0;
}

void CMorvaMemory::MakeResident(double first, double last) {
    const std::int32_t from = NumberToIndex(first), to = NumberToIndex(last);
    if (to < from) return;
    for (std::int64_t index = from; index <= to; index += kCellsPerPage) TouchForWriting(MemoryCell(index, 0));
    TouchForWriting(MemoryCell(to, 0));
}

void CMorvaMemory::FreeMemory() {
    for (std::int32_t i = 0; i < kBlockCount; ++i)
        FreePages(blocks_[i].exchange(nullptr, std::memory_order_acq_rel), kBlockBytes);
}

std::size_t CMorvaMemory::BlockCount() const {
    std::size_t count = 0;
    for (std::int32_t i = 0; i < kBlockCount; ++i)
        if (blocks_[i].load(std::memory_order_relaxed)) ++count;
    return count;
}

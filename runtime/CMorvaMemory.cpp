#include "runtime/CMorvaMemory.h"

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>

#include "runtime/IndexRule.h"
#include "runtime/Platform.h"
#include "runtime/SharedNumber.h"

namespace {

struct Address {
    std::size_t block;  // 0 .. 65535, block number + 32768
    std::size_t cell;
};

constexpr std::size_t kBlockBytes = CMorvaMemory::kCellsPerBlock * sizeof(double);
constexpr std::size_t kTableBytes = CMorvaMemory::kBlockCount * sizeof(std::atomic<double*>);
// Cells per page of the smallest page size in use (4 KiB); touching one cell
// in every such stretch reaches every page.
constexpr std::int32_t kCellsPerPage = 4096 / sizeof(double);
constexpr std::uintptr_t kPageMask = 4096 - 1;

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

// The system's zero bits are null entries: default initialisation writes
// nothing, so no page of the table comes in before an entry is set.
std::atomic<double*>* NewBlockTable() {
    static_assert(std::is_trivially_default_constructible_v<std::atomic<double*>>, "entries start as the zero bits");
    auto* const table = static_cast<std::atomic<double*>*>(AllocateZeroedPages(kTableBytes));
    if (!table) throw std::bad_alloc();
    std::uninitialized_default_construct_n(table, CMorvaMemory::kBlockCount);
    return table;
}

}  // namespace

void CMorvaMemory::TableRelease::operator()(std::atomic<double*>* table) const { FreePages(table, kTableBytes); }

CMorvaMemory::CMorvaMemory() : blocks_(NewBlockTable()) {}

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

// One block's stretch at a time: the system populates its pages in one call
// (a fault per page costs several times as much), else one cell per page is
// touched.
void CMorvaMemory::MakeResident(double first, double last) {
    const std::int32_t from = NumberToIndex(first), to = NumberToIndex(last);
    for (std::int64_t index = from; index <= to;) {
        const std::int64_t stretchEnd = std::min<std::int64_t>(index | (kCellsPerBlock - 1), to);
        const auto start = reinterpret_cast<std::uintptr_t>(&MemoryCell(static_cast<double>(index), 0)) & ~kPageMask;
        const auto end = reinterpret_cast<std::uintptr_t>(&MemoryCell(static_cast<double>(stretchEnd), 0) + 1);
        if (!PopulateForWriting(reinterpret_cast<void*>(start), end - start)) {
            for (std::int64_t cell = index; cell <= stretchEnd; cell += kCellsPerPage)
                TouchForWriting(MemoryCell(static_cast<double>(cell), 0));
            TouchForWriting(MemoryCell(static_cast<double>(stretchEnd), 0));
        }
        index = stretchEnd + 1;
    }
}

void CMorvaMemory::FreeMemory() {
    // Only set entries are cleared: a write to the others would bring their pages in.
    for (std::int32_t i = 0; i < kBlockCount; ++i)
        if (blocks_[i].load(std::memory_order_relaxed))
            FreePages(blocks_[i].exchange(nullptr, std::memory_order_acq_rel), kBlockBytes);
}

std::size_t CMorvaMemory::BlockCount() const {
    std::size_t count = 0;
    for (std::int32_t i = 0; i < kBlockCount; ++i)
        if (blocks_[i].load(std::memory_order_relaxed)) ++count;
    return count;
}

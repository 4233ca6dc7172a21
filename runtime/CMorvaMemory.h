// The flat memory of numbers: 65536 blocks of 65536 cells, addressed by a
// 32-bit index (block = index >> 16, cell = index & 65535). A block is created
// zero-filled on first write access; reads of untouched blocks answer 0
// without creating anything. Blocks never move once created, and creation is
// safe when two threads touch new blocks at once. Blocks are whole pages from
// the system, zeroed by it; MakeResident brings a range's pages in ahead of
// the audio thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class CMorvaMemory {
public:
    static constexpr std::int32_t kCellsPerBlock = 65536;
    static constexpr std::int32_t kBlockCount = 65536;

    CMorvaMemory();
    ~CMorvaMemory();
    CMorvaMemory(const CMorvaMemory&) = delete;
    CMorvaMemory& operator=(const CMorvaMemory&) = delete;

    // A writable cell; the reference stays valid until FreeMemory or destruction.
    double& MemoryCell(double base, double offset);
    // The cell's value, 0 for a block that was never created. A relaxed
    // atomic read: the editor reads cells the audio thread writes.
    double MemoryRead(double base, double offset) const;

    // Creates the blocks under cells `first` to `last` and makes their pages
    // resident now, values unchanged, so that whoever writes them later (the
    // audio thread) takes no page fault.
    void MakeResident(double first, double last);

    // Frees every block. Only while no other thread touches the memory.
    void FreeMemory();
    std::size_t BlockCount() const;

private:
    struct TableRelease {
        void operator()(std::atomic<double*>* table) const;
    };
    // One entry per block, null until created: whole zeroed pages from the
    // system like the blocks, so the pages of entries never written (most of
    // its 512 KiB) cost no memory.
    std::unique_ptr<std::atomic<double*>[], TableRelease> blocks_;
};

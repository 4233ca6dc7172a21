// `run` allocates nothing, whatever the host does between runs: this
// program replaces the global allocation functions, which the plug-in's
// binary uses too (the program exports them), and counts what the thread
// running the instance allocates.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/lv2/LilvHost.h"

namespace {

thread_local bool counting = false;
std::atomic<int> allocations{0};

class Counting {
public:
    Counting() { counting = true; }
    ~Counting() { counting = false; }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
};

}  // namespace

void* operator new(std::size_t size) {
    if (counting) allocations.fetch_add(1);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

TEST(RealTimeTest, RunAllocatesNothingWhileControlsChangeAndBlocksVary) {
    LilvHost host;
    ASSERT_TRUE(host.plugin());
    allocations = 0;
    std::unique_ptr<Lv2Instance> lv2;
    {
        const Counting count;
        lv2 = std::make_unique<Lv2Instance>(host, 48000);
    }
    ASSERT_TRUE(lv2->get());
    // Making an instance allocates in the plug-in's binary: the count sees it.
    EXPECT_GT(allocations.load(), 0);
    lv2->activate();

    std::vector<float> left(LilvHost::kMaxBlock, 0.25f), right(LilvHost::kMaxBlock, -0.25f);
    constexpr std::uint32_t kSizes[] = {0, 1, 17, 512, 4096, 3};
    allocations = 0;
    for (int block = 0; block < 300; ++block) {
        lv2->control("rpm") = float(block % 2);
        lv2->control("depth") = float(block % 1000);
        lv2->control("noise") = float(block % 10);
        lv2->control("gate") = float(block / 3 % 2);
        lv2->control("link") = float(block / 5 % 2);
        const Counting count;
        lv2->runInPlace(left.data(), right.data(), kSizes[block % std::size(kSizes)]);
    }
    EXPECT_EQ(allocations.load(), 0);
    lv2->deactivate();
}

}  // namespace

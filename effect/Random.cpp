#include "effect/Random.h"

#include <atomic>

std::uint32_t Random::NextSeed() {
    static std::atomic<std::uint32_t> created{0};
    const std::uint32_t k = created.fetch_add(1, std::memory_order_relaxed);
    // Golden-ratio stepping spreads successive seeds across the sequence.
    return 1u + k * 2654435761u;
}

#include "runtime/SliderBank.h"

SliderBank::SliderBank() {
    for (auto& value : values_) value.store(0.0);
    // Differs from changes_, so the first Take copies the values as they are.
    taken_ = ~0u;
}

void SliderBank::Set(std::int32_t number, double value) {
    values_[Slot(number)].store(value);
    changes_.fetch_add(1);
}

bool SliderBank::Take(double (&into)[kCount]) {
    if (openBatches_.load() != 0) return false;
    const std::uint32_t changes = changes_.load();
    if (changes == taken_) return false;
    double copy[kCount];
    for (std::int32_t i = 0; i < kCount; ++i) copy[i] = values_[i].load();
    // A writer that started or finished meanwhile may have left a mix.
    if (openBatches_.load() != 0 || changes_.load() != changes) return false;
    for (std::int32_t i = 0; i < kCount; ++i) into[i] = copy[i];
    taken_ = changes;
    return true;
}

// Numbers that more than one of the host's threads touch. A relaxed atomic
// load or store of an aligned double is the plain instruction on x86-64 and
// AArch64, so sharing costs the audio path nothing; what it buys is that no
// reader ever sees a torn value and no compiler caches one across calls.
#pragma once

#include <atomic>

// An effect or runtime variable that two threads read and write: the audio
// thread's meters and rings that the editor paints, settings the editor's
// factory reset writes, the drawing state a resume resets.
class SharedNumber {
public:
    SharedNumber(double value = 0) : value_(value) {}
    SharedNumber(const SharedNumber& other) : value_(other.load()) {}
    SharedNumber& operator=(const SharedNumber& other) { return *this = other.load(); }
    SharedNumber& operator=(double value) {
        value_.store(value, std::memory_order_relaxed);
        return *this;
    }
    operator double() const { return load(); }
    double load() const { return value_.load(std::memory_order_relaxed); }

private:
    std::atomic<double> value_;
};

// The same access for a memory cell the audio thread writes while the editor
// reads it (a ring the editor draws as a trace).
inline double LoadCell(const double& cell) {
    double value;
    __atomic_load(&cell, &value, __ATOMIC_RELAXED);
    return value;
}

inline void StoreCell(double& cell, double value) { __atomic_store(&cell, &value, __ATOMIC_RELAXED); }

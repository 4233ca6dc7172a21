// The host side of the stress and soak programs: instances made through the
// plug-in's real entry point, a host callback any thread may call, and the
// check every processed block must pass.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "vst/vst_abi.h"

class StressInstance {
public:
    // Aborts the program when the plug-in gives no instance.
    StressInstance();
    // effClose, as a host ends an instance.
    ~StressInstance();
    StressInstance(const StressInstance&) = delete;
    StressInstance& operator=(const StressInstance&) = delete;

    AEffect* effect() const { return effect_; }
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) const;
    // open, sample rate, block size, resume.
    void Start(float sampleRate, VstInt32 blockSize) const;

private:
    AEffect* effect_;
};

// How a host stops its audio thread between blocks around a suspend and a
// resume: the transport asks, the audio thread parks at its next block
// boundary, and the transport goes on once it is parked.
class AudioParking {
public:
    // Transport side: returns once the audio thread is parked and will stay so.
    void Pause() {
        requested_ = true;
        while (!parked_) std::this_thread::yield();
    }
    // Transport side: lets the audio thread go and returns once it has.
    void Continue() {
        requested_ = false;
        while (parked_) std::this_thread::yield();
    }
    // Audio side, between blocks: true after it parked (until Continue, or
    // until `stop`), false when nobody asked.
    bool ParkIfAsked(const std::atomic<bool>& stop) {
        if (!requested_) return false;
        parked_ = true;
        while (requested_ && !stop) std::this_thread::yield();
        parked_ = false;
        return true;
    }

private:
    std::atomic<bool> requested_{false};
    std::atomic<bool> parked_{false};
};

// True when every sample is a finite number within +-1.
template <typename Sample>
bool SoundBlock(const Sample* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Sample s = samples[i];
        if (!(s >= Sample(-1) && s <= Sample(1))) return false;  // NaN fails too
    }
    return true;
}

// Resident memory of this process in bytes (from /proc/self/statm).
std::int64_t ResidentBytes();
std::string Megabytes(std::int64_t bytes);

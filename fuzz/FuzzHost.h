// The host side shared by the fuzz targets: a host callback whose time
// answers the input controls, one plug-in instance made through the real
// entry point, and the checks a host can make on what the plug-in hands back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "vst/vst_abi.h"

// Ends the run with a report (libFuzzer keeps the input) when the plug-in
// broke a promise to its host.
void Require(bool condition, const char* what);

// What the host callback answers to audioMasterGetTime, reset per input.
struct FuzzTime {
    bool provided = true;
    VstTimeInfo info{};
};
FuzzTime& HostTime();
// Any time fields the host might report, NaN and nonsense included.
void ReadHostTime(FuzzInput& input);

// One instance, closed with effClose as a host closes it.
class FuzzInstance {
public:
    FuzzInstance();
    ~FuzzInstance();
    FuzzInstance(const FuzzInstance&) = delete;
    FuzzInstance& operator=(const FuzzInstance&) = delete;

    AEffect* effect() const { return effect_; }
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    // The usual start: open, sample rate, block size, resume.
    void Start(float sampleRate, VstInt32 blockSize);
    // effClose, then a fresh instance in its place.
    void Reopen();

private:
    AEffect* effect_ = nullptr;
};

// A text buffer larger than any host's, filled with a marker byte, so that
// a write past what the opcode may fill shows.
class TextProbe {
public:
    static constexpr std::size_t kSize = 256;
    TextProbe();
    char* data() { return bytes_; }
    // Nothing written at or beyond `capacity`; when the plug-in wrote at
    // all, a terminator lies inside it.
    void Check(std::size_t capacity, const char* what) const;
    bool Untouched() const;

private:
    char bytes_[kSize];
};

// The state chunk, checked: a whole number of 32-bit words starting with the
// marker, every word a finite number.
std::vector<std::uint8_t> SaveChunk(FuzzInstance& instance);

// One stereo block through processReplacing or processDoubleReplacing with
// samples the input chooses; checks that every output sample is finite and
// within +-1, and that the host's floating-point mode comes back unchanged.
void ProcessBlock(FuzzInstance& instance, FuzzInput& input, std::int32_t frames, bool doublePrecision, bool inPlace);

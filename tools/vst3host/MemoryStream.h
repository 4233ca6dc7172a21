// The byte stream a host hands to getState / setState: memory it can fill
// and inspect, and, to try a plug-in's reading loop, reads that deliver
// fewer bytes than asked as a file or network stream may.
#pragma once

#include <cstdint>
#include <vector>

#include "vst3/FUnknown.h"
#include "vst3/Implements.h"

class MemoryStream final : public Steinberg::Implements<Steinberg::IBStream> {
public:
    // A new stream holding `bytes`, positioned at their start; the caller owns
    // the one reference.
    static MemoryStream* Make(std::vector<std::uint8_t> bytes = {});

    Steinberg::tresult read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult write(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult tell(Steinberg::int64* pos) override;

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::int64_t position() const { return position_; }
    // At most this many bytes per read from now on (0: no limit).
    void limitReads(std::int32_t bytesPerRead) { readLimit_ = bytesPerRead; }

private:
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
    std::int32_t readLimit_ = 0;
};

#include "vst3plugin/StateChunk.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr float kMarker = -1000.0f;
constexpr int kBitsPerByte = 8;

float WordAt(const StateChunk& chunk, std::size_t word) {
    // Little-endian on every machine, whatever this one's order.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < sizeof bits; ++i)
        bits |= static_cast<std::uint32_t>(chunk[word * sizeof bits + i]) << (i * kBitsPerByte);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

bool ReadChunk(Steinberg::IBStream* stream, StateChunk& chunk) {
    if (stream == nullptr) return false;
    std::size_t filled = 0;
    while (filled < chunk.size()) {
        Steinberg::int32 got = 0;
        const auto wanted = static_cast<Steinberg::int32>(chunk.size() - filled);
        if (stream->read(chunk.data() + filled, wanted, &got) != Steinberg::kResultOk || got <= 0) break;
        // A stream claiming more than it was asked for is not trusted with the rest.
        if (got > wanted) return false;
        filled += static_cast<std::size_t>(got);
    }
    // Exact comparison on purpose: anything else is not our chunk.
    return filled == chunk.size() && WordAt(chunk, 0) == kMarker;
}

bool WriteAll(Steinberg::IBStream* stream, const void* data, std::uint32_t bytes) {
    if (stream == nullptr || data == nullptr) return false;
    // The stream's signature takes a writable pointer; it only reads.
    auto* next = static_cast<unsigned char*>(const_cast<void*>(data));
    std::uint32_t left = bytes;
    while (left > 0) {
        Steinberg::int32 written = 0;
        const auto wanted =
            static_cast<Steinberg::int32>(std::min<std::uint32_t>(left, std::numeric_limits<Steinberg::int32>::max()));
        if (stream->write(next, wanted, &written) != Steinberg::kResultOk || written <= 0 || written > wanted)
            return false;
        next += written;
        left -= static_cast<std::uint32_t>(written);
    }
    return true;
}

double SavedValue(const StateChunk& chunk, SliderNumber slider) {
    return WordAt(chunk, static_cast<std::size_t>(slider));
}

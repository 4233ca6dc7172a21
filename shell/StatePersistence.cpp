// The state chunk: little-endian 32-bit floats, the marker -1000.0, then the
// numbers the effect's serialization section passes through channel 0.
#include <cstring>

#include "runtime/TMorva.h"

namespace {

constexpr float kStateMarker = -1000.0f;

}  // namespace

std::uint32_t TMorva::GetState(void** data) {
    OpenSerialForWriting();
    FileRecord& channel = SerialChannel();
    channel.values.assign(1, kStateMarker);
    channel.position = 1;
    OnSerialize();
    const std::size_t bytes = channel.values.size() * sizeof(float);
    if (bytes == sizeof(float)) return 0;
    if (data) *data = channel.values.data();
    return static_cast<std::uint32_t>(bytes);
}

std::uint32_t TMorva::SetState(const void* data, std::uint32_t byteCount) {
    OpenSerialForReading(data, byteCount);
    FileRecord& channel = SerialChannel();
    if (channel.values.empty()) return byteCount;
    // Exact comparison on purpose: anything else is not our chunk.
    if (channel.values[0] != kStateMarker) return byteCount;
    channel.position = 1;
    EnsureInit();
    OnSerialize();
    OnSlider();
    return byteCount;
}

// The state chunk: little-endian 32-bit floats, the marker -1000.0, then the
// numbers the effect's serialization section passes through channel 0.
#include <cstring>

#include "runtime/TMorva.h"

namespace {

constexpr float kStateMarker = -1000.0f;

}  // namespace

std::uint32_t TMorva::GetState(void** data) {
    const std::lock_guard<std::mutex> lock(stateMutex_);
    OpenSerialForWriting();
    FileRecord& channel = SerialChannel();
    channel.values.assign(1, kStateMarker);
    channel.position = 1;
    OnSerialize();
    const std::size_t bytes = channel.values.size() * sizeof(float);
    if (bytes == sizeof(float)) return 0;
    // The host's copy lives apart from the channel, which the next restore
    // takes over: a save handed out is never freed or rewritten by a restore.
    // Same-sized saves reuse the buffer, so its address stays put.
    savedState_.assign(channel.values.begin(), channel.values.end());
    if (data) *data = savedState_.data();
    return static_cast<std::uint32_t>(bytes);
}

std::uint32_t TMorva::SetState(const void* data, std::uint32_t byteCount) {
    const std::lock_guard<std::mutex> lock(stateMutex_);
    OpenSerialForReading(data, byteCount);
    FileRecord& channel = SerialChannel();
    if (channel.values.empty()) return byteCount;
    // Exact comparison on purpose: anything else is not our chunk.
    if (channel.values[0] != kStateMarker) return byteCount;
    channel.position = 1;
    EnsureInit();
    {
        const SliderBank::Batch restore(sharedSliders);
        OnSerialize();
    }
    // The slider section runs on the audio thread when it takes the set; a
    // resume runs it too.
    return byteCount;
}

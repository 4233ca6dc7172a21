/*
 * Keeps the bytes in a vector, with one position shared by read, write, seek and tell. Reads stop
 * at the end of the data and, with a limit set, take at most that many bytes each. Writes grow the
 * vector as needed. Seeking past the end is allowed, and a later write there fills the gap with
 * zeros.
 */
#include "tools/vst3host/MemoryStream.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

MemoryStream* MemoryStream::Make(std::vector<std::uint8_t> bytes) { return new MemoryStream(std::move(bytes)); }

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
    if (numBytesRead) *numBytesRead = 0;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
    const auto available = static_cast<std::int64_t>(bytes_.size()) - position_;
    // Past the end, available is negative and clamps to 0, so the read succeeds with 0 bytes: at
    // position 12 of 10 bytes, nothing is read.
    std::int64_t count = std::min<std::int64_t>(numBytes, std::max<std::int64_t>(available, 0));
    // With a limit of 4, asking for 10 of 100 available bytes reads 4.
    if (readLimit_ > 0) count = std::min<std::int64_t>(count, readLimit_);
    if (count > 0) std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(count));
    position_ += count;
    if (numBytesRead) *numBytesRead = static_cast<int32>(count);
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
    if (numBytesWritten) *numBytesWritten = 0;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
    const auto end = static_cast<std::size_t>(position_) + static_cast<std::size_t>(numBytes);
    if (end > bytes_.size()) bytes_.resize(end);
    if (numBytes > 0) std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(numBytes));
    position_ = static_cast<std::int64_t>(end);
    if (numBytesWritten) *numBytesWritten = numBytes;
    return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
    std::int64_t origin = 0;
    switch (mode) {
        case kIBSeekSet: origin = 0; break;
        case kIBSeekCur: origin = position_; break;
        case kIBSeekEnd: origin = static_cast<std::int64_t>(bytes_.size()); break;
        default: return kInvalidArgument;
    }
    // Only a negative result is refused, and the position is then left as it was: seek(-5) from
    // the current position 3 fails.
    if (origin + pos < 0) return kInvalidArgument;
    position_ = origin + pos;
    if (result) *result = position_;
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
    if (pos == nullptr) return kInvalidArgument;
    *pos = position_;
    return kResultOk;
}

// A read-only stream over bytes owned elsewhere (a locked resource of the
// plug-in module), through which an image decoder reads a picture.
// Reads are all or nothing; the position never reaches past the last byte by
// seeking.
#pragma once

#include <cstddef>
#include <cstdint>

class ResourceStream {
public:
    enum class Origin { Start, Current, End };

    // Null bytes make an empty stream.
    ResourceStream(const unsigned char* bytes, std::size_t size);

    // Copies `count` bytes to `out` and advances; when fewer remain, copies
    // nothing, stays put and fails.
    bool Read(unsigned char* out, std::size_t count);

    // From the start to `offset`, or from the current position by `offset`.
    // Fails, leaving the position alone, when the target is not a byte of the
    // stream. Seeking relative to the end always fails.
    bool Seek(std::int64_t offset, Origin origin);

    void Reset() { position_ = 0; }
    std::size_t Size() const { return size_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return size_ - position_; }

private:
    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t position_ = 0;
};

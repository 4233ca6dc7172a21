/*
 * A bounds-checked cursor over borrowed bytes, where no failed read or seek moves the position.
 */
#include "gui/ResourceStream.h"

#include <cstring>

// A null pointer forces the size to 0, so every read of more than zero bytes and every seek fails.
ResourceStream::ResourceStream(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(bytes ? size : 0) {}

bool ResourceStream::Read(unsigned char* out, std::size_t count) {
    if (count > Remaining()) return false;
    // A zero-byte read succeeds even with a null destination, because nothing is copied.
    if (count == 0) return true;
    if (!out) return false;
    std::memcpy(out, bytes_ + position_, count);
    position_ += count;
    return true;
}

bool ResourceStream::Seek(std::int64_t offset, Origin origin) {
    std::int64_t target = 0;
    switch (origin) {
        case Origin::Start: target = offset; break;
        case Origin::Current:
            // Keeps the sum from overflowing; no offset this large lands inside.
            if (offset > std::int64_t(size_) || offset < -std::int64_t(size_)) return false;
            target = std::int64_t(position_) + offset;
            break;
        case Origin::End: return false;
    }
    // A target equal to size_ also fails, so even seeking to just past the last byte is refused,
    // and an empty stream refuses every seek.
    if (target < 0 || std::uint64_t(target) >= size_) return false;
    position_ = std::size_t(target);
    return true;
}

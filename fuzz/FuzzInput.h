// Reads typed values off a fuzzer's input. Once the bytes run out every read
// answers zero, so a target never has to check what is left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}

    bool Empty() const { return position_ == size_; }
    std::size_t Remaining() const { return size_ - position_; }

    // The next sizeof(T) bytes as a T; missing bytes are zero.
    template <typename T>
    T Take() {
        static_assert(std::is_trivially_copyable<T>::value, "raw bytes only");
        T value{};
        const std::size_t count = sizeof(T) < Remaining() ? sizeof(T) : Remaining();
        std::memcpy(&value, data_ + position_, count);
        position_ += count;
        return value;
    }

    std::uint8_t Byte() { return Take<std::uint8_t>(); }

    // 0 .. limit-1 (0 when limit is 0), from as few bytes as the limit needs.
    std::uint32_t Below(std::uint32_t limit) {
        if (limit <= 1) return 0;
        const std::uint32_t raw = limit <= 256     ? Byte()
                                  : limit <= 65536 ? Take<std::uint16_t>()
                                                   : Take<std::uint32_t>();
        return raw % limit;
    }

    // Up to `count` bytes of the input itself; `taken` says how many.
    const std::uint8_t* Bytes(std::size_t count, std::size_t& taken) {
        taken = count < Remaining() ? count : Remaining();
        const std::uint8_t* at = data_ + position_;
        position_ += taken;
        return at;
    }

    // A float that is often one of the values that break arithmetic (NaN,
    // infinities, subnormals, the extremes) and otherwise any bit pattern.
    float SpecialFloat();
    double SpecialDouble();

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

/*
 * Turns one selector byte into an awkward float or double: a value below the table length picks a
 * listed edge value, a value below 128 gives a small multiple of 1/64, and anything else reads the
 * next raw bytes as the value.
 */
#include "fuzz/FuzzInput.h"

#include <cfloat>
#include <limits>

namespace {

constexpr float kSpecialFloats[] = {
    0.0f,
    -0.0f,
    1.0f,
    -1.0f,
    0.5f,
    0.49f,
    2.0f,
    -2.0f,
    1e-40f,
    -1e-40f,
    FLT_MIN,
    FLT_MAX,
    -FLT_MAX,
    1e30f,
    -1e30f,
    1e-7f,
    std::numeric_limits<float>::quiet_NaN(),
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::denorm_min(),
};

constexpr double kSpecialDoubles[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.999999,
    1e-40,
    1e-310,
    -1e-310,
    1e308,
    -1e308,
    DBL_MAX,
    -DBL_MAX,
    3.4e38,
    1e39,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::denorm_min(),
};

template <typename T, std::size_t N>
T Pick(FuzzInput& input, const T (&table)[N]) {
    const std::uint8_t selector = input.Byte();
    if (selector < N) return table[selector];
    // The selector is below 128 here, so the cast stays non-negative: selector 100 gives 100 / 64
    // = 1.5625, and the largest, 127, gives about 1.98.
    if (selector < 128) return static_cast<T>(static_cast<std::int8_t>(selector)) / 64;
    // Selectors 128 to 255 read sizeof(T) raw bytes, zero once the input is exhausted.
    return input.Take<T>();
}

}  // namespace

float FuzzInput::SpecialFloat() { return Pick(*this, kSpecialFloats); }

double FuzzInput::SpecialDouble() { return Pick(*this, kSpecialDoubles); }

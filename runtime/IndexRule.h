// The one rule by which a number selects a memory cell, a string, a font, an
// image or a table entry: bias by 0.0001 away from zero, then truncate.
#pragma once

#include <cstdint>
#include <limits>

inline std::int32_t NumberToIndex(double x) {
    const double biased = x < 0 ? x - 0.0001 : x + 0.0001;
    // NaN fails both comparisons; out-of-range values would be undefined to convert.
    if (!(biased > -2147483649.0 && biased < 2147483648.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(biased);
}

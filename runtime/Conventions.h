// Rules every section of the effect follows.
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/IndexRule.h"
#include "runtime/SharedNumber.h"

// A computed value that is not a finite number is stored as 0: nothing
// poisonous ever lands in a variable or a memory cell.
inline void Store(double& destination, double value) { destination = std::isfinite(value) ? value : 0.0; }
inline void Store(SharedNumber& destination, double value) { destination = std::isfinite(value) ? value : 0.0; }

// Numbers are equal when they differ by less than 0.00001.
inline bool Equals(double x, double k) { return std::fabs(x - k) < 0.00001; }

// Conversion to an integer: bias 0.0001 away from zero, then truncate.
inline std::int32_t ToInteger(double x) { return NumberToIndex(x); }

// The cosine and sine of r steps of a constant angle step, for r below the
// table's length, and of the table's whole length: with them the sine r
// frames past a known sine and cosine is one rotation, no library call.
#pragma once

#include <cmath>
#include <limits>

class StepRotations {
public:
    static constexpr int kLength = 128;

    // The table for a finite `step`. Only the powers of two take the
    // library's cosine and sine (16 calls, not 256, on the audio thread);
    // entry n + r is entry r turned by n steps, so an entry is at most six
    // rotations from library values: within a few ulps of the exact ones.
    void Build(double step) {
        cos_[0] = 1;
        sin_[0] = 0;
        for (int n = 1; n < kLength; n *= 2) {
            const double c = std::cos(n * step), s = std::sin(n * step);
            cos_[n] = c;
            sin_[n] = s;
            for (int r = 1; r < n; ++r) {
                cos_[n + r] = cos_[r] * c - sin_[r] * s;
                sin_[n + r] = sin_[r] * c + cos_[r] * s;
            }
        }
        wholeCos_ = std::cos(kLength * step);
        wholeSin_ = std::sin(kLength * step);
        step_ = step;
    }

    // The step the table was built for (NaN before the first build).
    double Step() const { return step_; }
    const double* Cos() const { return cos_; }
    const double* Sin() const { return sin_; }
    double WholeCos() const { return wholeCos_; }
    double WholeSin() const { return wholeSin_; }

private:
    alignas(16) double cos_[kLength] = {};
    alignas(16) double sin_[kLength] = {};
    double wholeCos_ = 1, wholeSin_ = 0;
    double step_ = std::numeric_limits<double>::quiet_NaN();
};

// A number worked out from inputs that change rarely (the sample rate, a
// setting), kept until they do: a frame then pays a comparison instead of
// divisions. Unequal inputs (a NaN among them) always recompute, so the
// value is always the one the inputs give.
#pragma once

#include <array>
#include <limits>

template <std::size_t Inputs>
class Remembered {
public:
    template <typename Compute>
    double Of(const std::array<double, Inputs>& inputs, Compute compute) {
        if (!(inputs == inputs_)) {
            inputs_ = inputs;
            value_ = compute();
        }
        return value_;
    }

private:
    std::array<double, Inputs> inputs_ = [] {
        std::array<double, Inputs> none{};
        none.fill(std::numeric_limits<double>::quiet_NaN());
        return none;
    }();
    double value_ = 0;
};

// Which idle-pop draws can start a pop at all. A start needs
// r / 32767 < rate / sampleRate, and the rate has a ceiling, so every draw
// from a small bound up fails the test; only the few below it
// need the exact divisions. The bound is recomputed whenever the crackle
// rate or the sample rate it came from changes (the editor's reset may set
// the crackle rate between frames), so the outcome is always the exact one.
#pragma once

#include <cmath>

#include "effect/Random.h"

class PopStartBound {
public:
    // Draws at or above this never start a pop, for a frame's rate drawn as
    // r3 x `mostRate` / 32767 x `crackleRate` (at most mostRate x crackleRate
    // when the crackle rate is not negative; at most 0 when it is).
    int Of(double mostRate, double crackleRate, double sampleRate) {
        // A rate of 0 or less makes the chance's sign a matter of division
        // by zero or a negative: leave all to the exact test.
        if (!(sampleRate > 0)) return Random::kMax + 1;
        if (!(crackleRate == crackleRate_ && sampleRate == sampleRate_)) {
            crackleRate_ = crackleRate;
            sampleRate_ = sampleRate;
            bound_ = Compute(mostRate * crackleRate / sampleRate);
        }
        return bound_;
    }

private:
    // The least r with r / kMax >= the greatest chance, by the same
    // rounded division the exact test uses (0 if no draw passes, one past
    // kMax if every draw may).
    static int Compute(double greatestChance) {
        if (!(greatestChance > 0)) return 0;
        if (greatestChance > 1) return Random::kMax + 1;
        int r = static_cast<int>(greatestChance * Random::kMax);
        r = r > 2 ? r - 2 : 0;
        while (r <= Random::kMax && static_cast<double>(r) / Random::kMax < greatestChance) ++r;
        return r;
    }

    double crackleRate_ = std::nan("");
    double sampleRate_ = std::nan("");
    int bound_ = 0;
};

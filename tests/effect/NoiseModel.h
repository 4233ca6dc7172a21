// A second, independent account of the surface noise, written from the
// description of its random draws, its two filter stages and its pops. It
// shares only the generator with the effect: a replica seeded alike, so any
// extra, missing or reordered draw in the effect shows as a different noise.
#pragma once

#include <cmath>
#include <cstdint>

#include "effect/Random.h"

class NoiseModel {
public:
    struct Frame {
        double left;
        double right;
        bool startL;  // a pop started on this frame
        bool startR;
        int draws;
    };

    // The noise at `sampleRate` with the platter at 33 1/3 rpm (or 45).
    NoiseModel(std::uint32_t seed, double sampleRate, bool at45)
        : random_(seed),
          sampleRate_(sampleRate),
          crackleLevel_(at45 ? 0.1 : 0.07),
          crackleRate_(at45 ? 1.0 : 0.5),
          turn_((at45 ? 0.75 : 0.55555555) * kTwoPi / sampleRate) {
        fixed_ = Coefficients(1761);
    }

    Frame Next() {
        Frame frame{};
        draws_ = 0;
        const double whiteL = 2 * Draw() / 32767 - 1;
        const double whiteR = 2 * Draw() / 32767 - 1;
        const Stage rotating = Coefficients((1 + 0.07 * std::sin(phase_)) * 1761);
        phase_ += turn_;
        if (phase_ >= kTwoPi) phase_ -= kTwoPi;
        const double rumbleL = 0.234 * rotating.Run(fixed_.Run(whiteL, left_.fixed), left_.rotating);
        const double rumbleR = 0.234 * rotating.Run(fixed_.Run(whiteR, right_.fixed), right_.rotating);

        const double r1 = Draw(), r2 = Draw(), r3 = Draw(), r4 = Draw(), r5 = Draw();
        const double amp = 0.7 * (r1 / 32767) * (r2 / 32767) * crackleLevel_;
        const double rate = 20 * (r3 / 32767) * crackleRate_;
        const double decay = std::exp(-0.01 * (50 - 50 * (r4 / 32767) * (r5 / 32767)));
        const double popL = Pop(left_, amp, rate, decay, frame.startL);
        const double popR = Pop(right_, amp, rate, decay, frame.startR);
        const double c1 = Draw() / 32767;
        const double c2 = Draw() / 32767;

        frame.left = rumbleL + popL + c2 * popR;
        frame.right = rumbleR + popR + c1 * popL;
        frame.draws = draws_;
        return frame;
    }

private:
    static constexpr double kTwoPi = 6.283185307179586;

    // m[k] = g (x[k] - p m[k-1] - q m[k-2]) + m[k-1], output g m[k].
    struct Stage {
        double g, p, q;
        double Run(double x, double (&m)[2]) const {
            const double next = g * (x - p * m[0] - q * m[1]) + m[0];
            m[1] = m[0];
            m[0] = next;
            return g * next;
        }
    };

    struct Channel {
        double fixed[2] = {0, 0};
        double rotating[2] = {0, 0};
        bool active = false;
        double level = 0;
        double decay = 0;
    };

    Stage Coefficients(double hz) const {
        const double damping = 1.0 / 41;
        const double g = std::tan(M_PI * hz / sampleRate_);
        const double a = g / (1 + g * (g + damping));
        return {g, 2 * a, -a * (1 - g + damping * g)};
    }

    double Pop(Channel& channel, double amp, double rate, double decay, bool& started) {
        if (!channel.active && Draw() / 32767 < rate / sampleRate_) {
            started = true;
            channel.active = true;
            channel.level = amp * (0.5 + 0.5 * Draw() / 32767);
            channel.decay = decay;
        }
        if (!channel.active) return 0;
        const double pop = channel.level;
        channel.level *= channel.decay;
        channel.active = channel.level >= 0.0001;
        return pop;
    }

    double Draw() {
        ++draws_;
        return random_.Next();
    }

    Random random_;
    double sampleRate_;
    double crackleLevel_;
    double crackleRate_;
    double turn_;
    double phase_ = 0;
    Stage fixed_{};
    Channel left_;
    Channel right_;
    int draws_ = 0;
};

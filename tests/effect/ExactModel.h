// The whole signal path evaluated the slow, exact way: the library's sin,
// tan, log and exp, true divisions, one frame at a time on plain state. It
// keeps the effect's formulas and draw order, so on the double path the
// effect may differ from it only by the rounding its faster forms allow.
// Slider values are taken at block starts, as the bridge takes them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effect/Random.h"

// Slider values as the host sets them, in the units the effect's sliders use; the defaults are a
// speed of 0, linked flutter, depth 350, full volume and the gate on.
struct ExactSliders {
    double speed = 0;  // 0: 33 1/3 rpm, 1: 45 rpm, anything else holds
    double linked = 1;
    double depth = 350;
    double volume = 1;
    double gate = 1;
};

// Each frame runs in a fixed order: two white-noise draws and the rumble stages, the pop draws,
// the cross-feed draws, the follower and gate, the flutter step, and the delay rings. Any change
// to that order shifts every later draw from the shared generator.
class ExactModel {
public:
    // Both rings start empty at their first cell. Until a cell is written, reads of it give 0, so
    // the first frames come out as silence.
    ExactModel(std::uint32_t seed, double sampleRate) : random_(seed), rate_(sampleRate), inverseRate_(1 / sampleRate) {
        left_.cells.assign(kRingSize, 0);
        right_.cells.assign(kRingSize, 0);
        left_.first = kDelayLineL;
        right_.first = kDelayLineL + kDelayCells;
        left_.write = left_.first;
        right_.write = right_.first;
    }

    // A block starts: the sliders as the host set them.
    void StartBlock(const ExactSliders& sliders) {
        sliders_ = sliders;
        // A speed matching neither step skips both branches, so the previous block's settings
        // stay. On the first block these are the 33 1/3 values set on the members.
        if (Is(sliders.speed, 0)) {
            turnsPerSecond_ = 0.55555555;
            crackleRate_ = 0.5;
            crackleLevel_ = 0.07;
        }
        if (Is(sliders.speed, 1)) {
            turnsPerSecond_ = 0.75;
            crackleRate_ = 1;
            crackleLevel_ = 0.1;
        }
        // At 44100 Hz and 33 1/3 rpm this is 0.55555555 × 2π / 44100 ≈ 7.9153e-5 radians per
        // frame.
        rotationStep_ = turnsPerSecond_ * kTwoPi * inverseRate_;
        // The fixed stage depends only on the rate; for example, at 48000 Hz tan(π·1761/48000)
        // gives g ≈ 0.115770.
        fixed_ = Coefficients(0.5 * (kTwoPi * kTuneHz * inverseRate_));
    }

    void Frame(double& left, double& right) {
        const double inL = left, inR = right;
        const double whiteL = 2.0 * Draw() / kMax - 1;
        const double whiteR = 2.0 * Draw() / kMax - 1;
        // The tuning swings ±7% around 1761 Hz, between about 1637.7 and 1884.3 Hz, once per turn
        // of the platter.
        const double f = (std::sin(phase_) * kSwing + 1) * kTuneHz;
        const Stage rotating = Coefficients(0.5 * (f * kTwoPi * inverseRate_));
        phase_ += rotationStep_;
        if (phase_ >= kTwoPi) phase_ -= kTwoPi;
        // Each channel passes through the fixed stage, then the rotating stage. Each stage has its
        // own state pair: stages_ 0 and 1 for the left channel, 2 and 3 for the right.
        const double rumbleL = kRumbleGain * rotating.Run(fixed_.Run(whiteL, stages_[0]), stages_[1]);
        const double rumbleR = kRumbleGain * rotating.Run(fixed_.Run(whiteR, stages_[2]), stages_[3]);

        // Each draw is its own declarator, so r1 is drawn before r2 and so on. Nesting the draws
        // inside one expression would leave their order unspecified.
        const double r1 = Draw(), r2 = Draw();
        const double amp = (r1 * 0.7 / kMax) * r2 / kMax * crackleLevel_;
        const double r3 = Draw();
        // Pop compares a draw against rate / rate_. The chance per frame is therefore rate divided
        // by the sample rate, with rate at most 20 × crackleRate per second.
        const double rate = r3 * 20 / kMax * crackleRate_;
        const double r4 = Draw(), r5 = Draw();
        const double decayParam = 50 - (r4 * 50 / kMax) * r5 / kMax * 1;
        // Both pops share the same amp, rate and decay. Each pop draws only while it is idle, the
        // left one first.
        const double popL = Pop(pops_[0], amp, rate, decayParam);
        const double popR = Pop(pops_[1], amp, rate, decayParam);
        const double c1 = Draw() / kMax, c2 = Draw() / kMax;

        // Envelope follower and gate, on a clock of whole processed seconds.
        const bool followerOn = Is(sliders_.gate, 1);
        const double level = std::fabs(inL);
        // This is 6 dB per doubling, so 3e-6 comes to about −110 dB. A level of 0 gives −infinity,
        // which clamps to −400.
        const double levelDb = std::max(-400.0, std::log(level) / kLn2 * 6);
        if (followerOn) {
            // While the follower sits below −96 dB, quietSince_ is reset to the current second, so
            // presence_ is 0. Afterwards presence_ counts the whole seconds since then.
            if (envelopeDb_ < -96) quietSince_ = seconds_;
            presence_ = seconds_ - quietSince_;
            // A single sample above 1e-6 (about −119.6 dB) opens the gate at once, whatever the
            // follower says.
            if (level > 0.000001) {
                gate_ = 1;
                presence_ = 1;
            }
        } else {
            gate_ = 1;
        }
        // For rates of 9600 Hz and above, the fall works out to 23.04 dB per second. At 96000 Hz
        // that is 0.00024 dB per frame; at 48000 Hz it is 0.00048.
        const double rateScale = std::max(0.1, rate_ / 96000);
        if (levelDb < envelopeDb_) envelopeDb_ -= 0.00024 / rateScale;
        // The attack is immediate: the follower jumps to any louder level.
        if (envelopeDb_ < levelDb) envelopeDb_ = levelDb;
        envelopeDb_ = std::min(0.0, std::max(-144.0, envelopeDb_));
        // The gate closes linearly from 1 to 0 in about 3.1 s at rates from 9600 Hz up. For
        // example, at 48000 Hz it falls 6.72e-6 per frame and needs 148810 frames.
        gate_ = presence_ <= 0 ? std::max(0.0, gate_ - 0.00000336 / rateScale) : 1;

        // Each channel gets its own pop plus the other channel's pop, weighted by a draw in [0,
        // 1].
        const double noiseL = rumbleL + c2 * popR + popL;
        const double noiseR = rumbleR + c1 * popL + popR;
        const double gain = sliders_.volume;
        // The gate scales the noise only while the follower is on.
        const double sumL = followerOn ? inL + noiseL * gain * gate_ : inL + noiseL * gain;
        const double sumR = followerOn ? noiseR * gain * gate_ + inR : noiseR * gain + inR;

        FlutterStep();
        left_.Write(sumL);
        right_.Write(sumR);
        // With zero flutter, the delay of 400 reads the cell 401 frames behind the newest write.
        // At depth 350 the flutter peak of about ±0.187 moves the delay between about 334.6 and
        // 465.4.
        left = Clip(left_.Read(flutterL_ * sliders_.depth + 400));
        right = Clip(right_.Read(flutterR_ * sliders_.depth + 400));

        // Subtracting the rate keeps any fraction of a frame, so seconds_ advances once per rate_
        // frames.
        if (++frames_ >= rate_) {
            frames_ -= rate_;
            seconds_ += 1;
        }
    }

    double Gate() const { return gate_; }

private:
    static constexpr double kTwoPi = 6.283185307179586;
    static constexpr double kLn2 = 0.6931471805599453;
    static constexpr double kMax = 32767;
    static constexpr double kTuneHz = 1761;
    static constexpr double kSwing = 0.07;
    static constexpr double kDamping = 0.024390243902439025;
    static constexpr double kRumbleGain = 0.234;
    static constexpr long kRingSize = 32767;
    static constexpr double kDelayLineL = 8004;
    static constexpr double kDelayCells = 32768;

    static bool Is(double x, double k) { return std::fabs(x - k) < 0.00001; }
    static double Clip(double x) { return std::isfinite(x) ? std::min(std::max(x, -1.0), 1.0) : 0; }

    struct Stage {
        double g = 0, p = 0, q = 0;
        // s[0] holds the newest value and s[1] the one before it. For a constant input the stage
        // settles at g / (p + q) times that input.
        double Run(double x, double (&s)[2]) const {
            const double m = (x - (p * s[0] + q * s[1])) * g + s[0];
            s[1] = s[0];
            s[0] = m;
            return g * m;
        }
    };

    // A two-pole stage from g = tan(half the angular frequency per sample).
    static Stage Coefficients(double halfW) {
        const double g = std::tan(halfW);
        // If either value is non-finite, the stage gets all-zero coefficients and outputs 0.
        if (!std::isfinite(halfW) || !std::isfinite(g)) return {};
        const double a = g / ((kDamping + g) * g + 1);
        return {g, 2 * a, -(kDamping * g + 1 - g) * a};
    }

    struct PopState {
        bool active = false;
        double level = 0, decay = 0;
    };

    double Pop(PopState& pop, double amp, double rate, double decayParam) {
        if (!pop.active && Draw() / kMax < rate / rate_) {
            pop.active = true;
            // The starting level lies between half and all of amp.
            pop.level = (Draw() / kMax * 0.5 + 0.5) * amp;
            pop.decay = std::exp(-decayParam * 0.01);
        }
        if (!pop.active) return 0;
        const double out = pop.level;
        pop.level *= pop.decay;
        // The value returned is the level before this frame's decay. The pop ends once the level
        // has fallen below 1e-4.
        pop.active = pop.level >= 0.0001;
        return out;
    }

    struct FlutterCurve {
        double pos = 0, p0 = 0, p1 = 0, p2 = 0, p3 = 0, angle = 0;
        // Points shift along from p0 towards p3 when pos runs out. The cubic runs from p2 at u = 0
        // to p1 at u = 1, with slope p1 − p3 at the start.
        double Next(double step, double angleStep) {
            if (pos <= 0) {
                p3 = p2;
                p2 = p1;
                p1 = p0;
                angle += angleStep;
                if (angle >= kTwoPi) angle -= kTwoPi;
                const double s = 0.83 * std::sin(angle);
                const double s3 = s * (s * s);
                // This is s to the ninth power, which keeps the sign of s. The largest value is
                // therefore 0.83⁹ ≈ 0.187.
                p0 = (s3 * s3) * s3;
                pos += 1;
            }
            const double u = 1 - pos;
            const double k3 = ((p0 - p1) - p3) + p2, k2 = (p3 - p2) - k3, k1 = p1 - p3;
            pos -= step;
            const double u2 = u * u;
            return k2 * u2 + k3 * u * u2 + k1 * u + p2;
        }
    };

    void FlutterStep() {
        // This step is ln 10 / 0.48 per second, divided by the rate. At 44100 Hz that gives 1/step
        // ≈ 9193 frames, or 0.20846 s, between points.
        const double step = 2.3025850929940455 / (480 * 0.001) / rate_;
        double angleStep;
        // A speed between the steps returns before either curve moves, so both flutter values
        // hold.
        if (Is(sliders_.speed, 0))
            angleStep = 0.728;
        else if (Is(sliders_.speed, 1))
            angleStep = 0.984;
        else
            return;
        flutterL_ = curves_[0].Next(step, angleStep);
        // When linked, the right curve is not advanced. It resumes from where it stopped when the
        // channels are next unlinked.
        flutterR_ = Is(sliders_.linked, 0) ? curves_[1].Next(step, angleStep) : flutterL_;
    }

    // A delay ring numbered as the effect numbers its cells, so a read
    // position rounds as the effect's does; unwritten cells read 0.
    struct Ring {
        std::vector<double> cells;
        double first = 0, write = 0;
        long filled = 0;

        // Non-finite input is stored as 0. The write position wraps to first after kRingSize
        // cells.
        void Write(double x) {
            cells[static_cast<long>(write - first)] = std::isfinite(x) ? x : 0;
            write += 1;
            if (write > first + (kRingSize - 1)) write = first;
            filled = std::min(filled + 1, kRingSize);
        }

        // The read takes four cells starting at floor(write − delay − 3), wrapped into the ring.
        // Any cell further behind the last write than filled reads 0, and the cubic interpolates
        // between y[1] and y[2] by t.
        double Read(double delay) const {
            const double p = write - delay - 3;
            const double i = std::floor(p), t = p - i;
            double y[4];
            for (int k = 0; k < 4; ++k) {
                long at = static_cast<long>(i - first) + k;
                at = ((at % kRingSize) + kRingSize) % kRingSize;
                long behind = static_cast<long>(write - first) - 1 - at;
                if (behind < 0) behind += kRingSize;
                y[k] = behind < filled ? cells[at] : 0;
            }
            const double c1 = 0.5 * (y[2] - y[0]);
            const double c2 = y[0] - 2.5 * y[1] + 2 * y[2] - 0.5 * y[3];
            const double c3 = 0.5 * (y[3] - y[0]) + 1.5 * (y[1] - y[2]);
            return ((c3 * t + c2) * t + c1) * t + y[1];
        }
    };

    int Draw() { return random_.Next(); }

    Random random_;
    double rate_, inverseRate_;
    ExactSliders sliders_;
    double turnsPerSecond_ = 0.55555555, crackleRate_ = 0.5, crackleLevel_ = 0.07;
    double rotationStep_ = 0, phase_ = 0;
    Stage fixed_;
    double stages_[4][2] = {};
    PopState pops_[2];
    // The follower starts at −144 dB and the gate starts shut. It opens on the first sample above
    // 1e-6.
    double envelopeDb_ = -144, gate_ = 0, quietSince_ = 0, presence_ = 0;
    double seconds_ = 0, frames_ = 0;
    FlutterCurve curves_[2];
    double flutterL_ = 0, flutterR_ = 0;
    Ring left_, right_;
};

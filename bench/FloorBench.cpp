// The floor under the effect's cost: the per-frame arithmetic of the signal
// path alone (the random draws, the tangent, sine and logarithm, the two
// filter stages per channel, the pops, envelope and gate, the flutter curve
// with its sine when a point is due, the delay write and the two cubic reads)
// on plain locals, without the flat memory, the guarded stores or any
// bookkeeping. The ratio of the effect's time to this one is the overhead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchSignal.h"

namespace {

class ArithmeticFloor {
public:
    // The rate-dependent factors are worked out once here, so Frame only multiplies by them;
    // rateScale_ never falls below 0.1, and at 48000 it is 0.5, which doubles the envelope and
    // gate steps.
    explicit ArithmeticFloor(double sampleRate)
        : sampleRate_(sampleRate),
          inverseRate_(1 / sampleRate),
          turn_(0.55555555 * kTwoPi / sampleRate),
          flutterStep_(2.3025850929940455 / 0.48 / sampleRate),
          rateScale_(std::max(0.1, sampleRate / 96000)) {
        // The fixed stage's coefficients are computed once, while the rotating stage pays its
        // tangent on every frame.
        fixedG_ = std::tan(0.5 * kTwoPi * 1761 * inverseRate_);
        const double a = fixedG_ / ((fixedG_ + kDamping) * fixedG_ + 1);
        fixedP_ = 2 * a;
        fixedQ_ = -(kDamping * fixedG_ + 1 - fixedG_) * a;
    }

    void Frame(double& left, double& right) {
        // Draw gives 0 to 32767, so this maps it onto -1 to 1: 0 gives -1, 32767 gives 1.
        const double whiteL = 2.0 * Draw() / 32767 - 1;
        const double whiteR = 2.0 * Draw() / 32767 - 1;
        // The rotating stage's frequency swings 7 % either side of 1761 Hz as phase_ turns, which
        // is why its tangent is redone each frame.
        const double w = (std::sin(phase_) * 0.07 + 1) * 1761 * kTwoPi * inverseRate_;
        const double g = std::tan(0.5 * w);
        const double a = g / ((kDamping + g) * g + 1);
        const double p = 2 * a, q = -(kDamping * g + 1 - g) * a;
        phase_ += turn_;
        if (phase_ >= kTwoPi) phase_ -= kTwoPi;
        const double rumbleL =
            0.234 * Stage(Stage(whiteL, fixedG_, fixedP_, fixedQ_, fixed_[0]), g, p, q, rotating_[0]);
        const double rumbleR =
            0.234 * Stage(Stage(whiteR, fixedG_, fixedP_, fixedQ_, fixed_[1]), g, p, q, rotating_[1]);

        // These draws are taken on every frame, whether or not a pop starts, so the random
        // sequence advances the same way each frame.
        const double r1 = Draw(), r2 = Draw(), r3 = Draw(), r4 = Draw(), r5 = Draw();
        const double amp = (r1 * 0.7 / 32767) * r2 / 32767 * 0.07;
        const double rate = r3 * 20 / 32767 * 0.5;
        const double decayParam = 50 - (r4 * 50 / 32767) * r5 / 32767;
        const double popL = Pop(pops_[0], amp, rate, decayParam);
        const double popR = Pop(pops_[1], amp, rate, decayParam);
        const double c1 = Draw() / 32767.0, c2 = Draw() / 32767.0;

        const double level = std::fabs(left);
        // The floor of -400 keeps silence finite, since the logarithm of zero is minus infinity.
        const double levelDb = std::max(-400.0, std::log(level) / 0.6931471805599453 * 6);
        if (level > 0.000001) gate_ = 1;
        // The envelope falls by a small fixed step each frame but jumps straight up to any louder
        // level.
        if (levelDb < envelopeDb_) envelopeDb_ -= 0.00024 / rateScale_;
        if (envelopeDb_ < levelDb) envelopeDb_ = levelDb;
        envelopeDb_ = std::min(0.0, std::max(-144.0, envelopeDb_));
        // The gate only closes gradually after the envelope has stayed below -96 dB, and any level
        // above 0.000001 reopens it fully at once.
        if (envelopeDb_ < -96) gate_ = std::max(0.0, gate_ - 0.00000336 / rateScale_);

        const double sumL = left + (rumbleL + c2 * popR + popL) * gate_;
        const double sumR = (rumbleR + c1 * popL + popR) * gate_ + right;
        const double flutter = Flutter();
        ring_[0][write_] = sumL;
        ring_[1][write_] = sumR;
        // The mask wraps the write index at 32768; this only works while the ring's size is a
        // power of two.
        write_ = (write_ + 1) & kRingMask;
        // The clamp keeps each output within -1 to 1 after the delayed read.
        left = std::min(std::max(Read(ring_[0].data(), flutter * 350 + 400), -1.0), 1.0);
        right = std::min(std::max(Read(ring_[1].data(), flutter * 350 + 400), -1.0), 1.0);
    }

private:
    static constexpr double kTwoPi = 6.283185307179586;
    static constexpr double kDamping = 1.0 / 41;
    static constexpr std::uint32_t kRingMask = 32767;

    struct PopState {
        bool active = false;
        double level = 0, decay = 0;
    };

    int Draw() {
        // A linear congruential step on a 32-bit state; wraparound of the unsigned product is part
        // of the sequence.
        random_ = random_ * 214013u + 2531011u;
        return static_cast<int>((random_ >> 16) & 32767u);
    }

    static double Stage(double x, double g, double p, double q, double (&s)[2]) {
        const double m = (x - (p * s[0] + q * s[1])) * g + s[0];
        s[1] = s[0];
        s[0] = m;
        return g * m;
    }

    double Pop(PopState& pop, double amp, double rate, double decayParam) {
        // An idle pop starts with chance rate / sampleRate_ per frame; for example, decayParam 50
        // gives a decay of exp(-0.5), about 0.607 per frame, until the level drops below 0.0001.
        if (!pop.active && Draw() / 32767.0 < rate / sampleRate_) {
            pop.active = true;
            pop.level = (Draw() / 32767.0 * 0.5 + 0.5) * amp;
            pop.decay = std::exp(-decayParam * 0.01);
        }
        if (!pop.active) return 0;
        const double out = pop.level;
        pop.level *= pop.decay;
        pop.active = pop.level >= 0.0001;
        return out;
    }

    double Flutter() {
        // pos_ falls by flutterStep_ each frame; once it reaches zero the four points shift along,
        // a new one comes from the sine, and pos_ gains one, so u runs from 0 to 1 across each
        // segment and returns p2_ at its start.
        if (pos_ <= 0) {
            p3_ = p2_;
            p2_ = p1_;
            p1_ = p0_;
            angle_ += 0.728;
            if (angle_ >= kTwoPi) angle_ -= kTwoPi;
            const double s = 0.83 * std::sin(angle_);
            const double s3 = s * s * s;
            p0_ = s3 * s3 * s3;
            pos_ += 1;
        }
        const double u = 1 - pos_;
        const double k3 = p0_ - p1_ - p3_ + p2_, k2 = p3_ - p2_ - k3, k1 = p1_ - p3_;
        pos_ -= flutterStep_;
        return ((k3 * u + k2) * u + k1) * u + p2_;
    }

    double Read(const double* ring, double delay) const {
        // write_ already points past the newest cell, and a negative position wraps through the
        // signed cast and the mask: write_ 10 with delay 400.5 gives -393.5, whole -394, f 0.5 and
        // i 32374.
        const double position = write_ - delay - 3;
        const double whole = std::floor(position);
        const double f = position - whole;
        const auto i = static_cast<std::uint32_t>(static_cast<std::int32_t>(whole)) & kRingMask;
        const double y0 = ring[i], y1 = ring[(i + 1) & kRingMask], y2 = ring[(i + 2) & kRingMask],
                     y3 = ring[(i + 3) & kRingMask];
        const double c1 = 0.5 * (y2 - y0), c2 = y0 - 2.5 * y1 + 2 * y2 - 0.5 * y3,
                     c3 = 0.5 * (y3 - y0) + 1.5 * (y1 - y2);
        return ((c3 * f + c2) * f + c1) * f + y1;
    }

    double sampleRate_, inverseRate_, turn_, flutterStep_, rateScale_;
    double fixedG_ = 0, fixedP_ = 0, fixedQ_ = 0;
    double fixed_[2][2] = {}, rotating_[2][2] = {};
    PopState pops_[2];
    double phase_ = 0, envelopeDb_ = -144, gate_ = 1;
    double pos_ = 0, p0_ = 0, p1_ = 0, p2_ = 0, p3_ = 0, angle_ = 0;
    std::uint32_t random_ = 1;
    std::vector<double> ring_[2] = {std::vector<double>(kRingMask + 1), std::vector<double>(kRingMask + 1)};
    std::uint32_t write_ = 0;
};

// The block size is fixed at 512, and the signal is block frames longer than the wrapped length,
// so at + i never runs past its end.
void BM_ArithmeticFloor(benchmark::State& state) {
    const auto rate = static_cast<double>(state.range(0));
    const std::size_t block = 512, length = 1 << 16;
    const std::vector<double> left = BenchSignal(length + block, 1, 0), right = BenchSignal(length + block, 1, 1);
    std::vector<double> outL(block), outR(block);
    ArithmeticFloor floor(rate);
    std::size_t at = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < block; ++i) {
            double l = left[at + i], r = right[at + i];
            floor.Frame(l, r);
            outL[i] = l;
            outR[i] = r;
        }
        benchmark::DoNotOptimize(outL.data());
        benchmark::DoNotOptimize(outR.data());
        at = (at + block) % length;
    }
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * block),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// Registers one case for each of the two sample rates.
BENCHMARK(BM_ArithmeticFloor)->ArgName("rate")->Arg(44100)->Arg(48000);

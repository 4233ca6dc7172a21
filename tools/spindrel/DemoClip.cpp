#include "tools/spindrel/DemoClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kBeat = 0.625;             // 96 beats per minute
constexpr int kChordBeats = 2;              // each chord lasts two beats
constexpr double kFinalChordSeconds = 2.5;  // the last chord rings out
constexpr double kFadeSeconds = 1.5;        // the music fades to zero at its end
constexpr double kSilenceSeconds = 6.5;     // the follower falls for ~2.7 s, then the gate closes over ~3.1 s
constexpr double kPeak = 0.7;               // about -3 dBFS

// I - vi - IV - V - I in C, as MIDI notes; the first note is the bass root.
constexpr int kChords[][5] = {
    {36, 60, 64, 67, 72}, {33, 57, 60, 64, 69}, {29, 53, 57, 60, 65}, {31, 55, 59, 62, 67}, {36, 60, 64, 67, 72}};
constexpr int kChordCount = sizeof kChords / sizeof kChords[0];

double Frequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Noise that is the same on every machine and every run.
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_ = 0x2545F491u;
};

class Mix {
public:
    explicit Mix(double seconds) : left_(static_cast<std::size_t>(seconds * kRate)), right_(left_.size()) {}

    // Adds one sample at frame i, panned from -1 (left) to 1 (right).
    void add(std::size_t i, double value, double pan) {
        if (i >= left_.size()) return;
        left_[i] += value * std::sqrt(0.5 * (1 - pan));
        right_[i] += value * std::sqrt(0.5 * (1 + pan));
    }
    std::size_t frames() const { return left_.size(); }
    std::vector<double>& left() { return left_; }
    std::vector<double>& right() { return right_; }

private:
    std::vector<double> left_, right_;
};

std::size_t Frame(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// A soft saw-like pad note, two slightly detuned voices spread left and right.
void AddPad(Mix& mix, int note, double start, double length) {
    constexpr int kHarmonics = 6;
    constexpr double kAttack = 0.25, kRelease = 0.5;
    for (int voice = 0; voice < 2; ++voice) {
        const double frequency = Frequency(note) * (voice ? 1.0023 : 0.9977);
        const std::size_t first = Frame(start), count = Frame(length + kRelease);
        for (std::size_t n = 0; n < count; ++n) {
            const double t = n / double(kRate);
            const double envelope =
                std::min(1.0, t / kAttack) * (t < length ? 1.0 : std::max(0.0, 1.0 - (t - length) / kRelease));
            double value = 0;
            for (int k = 1; k <= kHarmonics; ++k) value += std::sin(2 * kPi * frequency * k * t) / k;
            mix.add(first + n, 0.03 * envelope * value, voice ? 0.6 : -0.6);
        }
    }
}

// A plucked string (Karplus-Strong): a noise burst circulating in a delay line
// one period long, softened a little on every pass.
void AddPluck(Mix& mix, Noise& noise, int note, double start, double pan) {
    // The averaging below adds half a frame to the loop.
    const std::size_t period = std::max<long>(2, std::lround(kRate / Frequency(note) - 0.5));
    std::vector<double> line(period);
    for (double& cell : line) cell = noise.next();
    const std::size_t first = Frame(start), count = Frame(1.6);
    double previous = 0;
    for (std::size_t n = 0; n < count; ++n) {
        double& cell = line[n % period];
        const double out = cell;
        cell = 0.996 * 0.5 * (cell + previous);
        previous = out;
        mix.add(first + n, 0.12 * out, pan);
    }
}

// A round bass note: a sine with a touch of its octave, plucked envelope.
void AddBass(Mix& mix, int note, double start, double length) {
    const double frequency = Frequency(note);
    const std::size_t first = Frame(start), count = Frame(length);
    for (std::size_t n = 0; n < count; ++n) {
        const double t = n / double(kRate);
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t / 0.6) * std::min(1.0, (length - t) / 0.05);
        const double value = std::sin(2 * kPi * frequency * t) + 0.25 * std::sin(4 * kPi * frequency * t);
        mix.add(first + n, 0.22 * envelope * value, 0);
    }
}

// A kick: a sine whose pitch falls from about 140 Hz to 50 Hz.
void AddKick(Mix& mix, double start) {
    const std::size_t first = Frame(start), count = Frame(0.5);
    double phase = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = n / double(kRate);
        phase += 2 * kPi * (50 + 90 * std::exp(-t / 0.04)) / kRate;
        mix.add(first + n, 0.5 * std::exp(-t / 0.2) * std::sin(phase), 0);
    }
}

// A snare: a short tone under a burst of brightened noise.
void AddSnare(Mix& mix, Noise& noise, double start) {
    const std::size_t first = Frame(start), count = Frame(0.3);
    double previous = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = n / double(kRate);
        const double white = noise.next();
        const double bright = white - 0.6 * previous;
        previous = white;
        const double value =
            0.18 * std::exp(-t / 0.07) * bright + 0.15 * std::exp(-t / 0.04) * std::sin(2 * kPi * 190 * t);
        mix.add(first + n, value, -0.1);
    }
}

// A closed hi-hat: very short, high-passed noise.
void AddHat(Mix& mix, Noise& noise, double start, double level) {
    const std::size_t first = Frame(start), count = Frame(0.08);
    double previous = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = n / double(kRate);
        const double white = noise.next();
        mix.add(first + n, level * std::exp(-t / 0.018) * (white - previous), 0.4);
        previous = white;
    }
}

}  // namespace

StereoClip SynthesiseDemoClip() {
    const double chordSeconds = kChordBeats * kBeat;
    const double musicSeconds = (kChordCount - 1) * chordSeconds + kFinalChordSeconds;
    Mix mix(musicSeconds + kSilenceSeconds);
    Noise noise;

    for (int c = 0; c < kChordCount; ++c) {
        const int* chord = kChords[c];
        const bool last = c == kChordCount - 1;
        const double start = c * chordSeconds;
        const double length = last ? kFinalChordSeconds : chordSeconds;
        for (int v = 1; v < 5; ++v) AddPad(mix, chord[v], start, length - 0.3);
        AddBass(mix, chord[0], start, last ? kFinalChordSeconds : kBeat * 1.5);
        AddKick(mix, start);
        if (last) {
            // A strum to end on.
            for (int v = 1; v < 5; ++v) AddPluck(mix, noise, chord[v] + 12, start + 0.02 * v, -0.5 + 0.33 * (v - 1));
            continue;
        }
        AddBass(mix, chord[0] + 12, start + kBeat * 1.5, kBeat * 0.5);
        for (int e = 0; e < 2 * kChordBeats; ++e) {
            const double at = start + e * kBeat / 2;
            AddPluck(mix, noise, chord[1 + e % 4] + 12, at, e % 2 ? 0.45 : -0.45);
            AddHat(mix, noise, at, e % 2 ? 0.05 : 0.08);
        }
        AddSnare(mix, noise, start + kBeat);
    }

    // Peak at kPeak, then fade the music's last stretch to exactly zero.
    double peak = 0;
    for (std::size_t i = 0; i < mix.frames(); ++i)
        peak = std::max({peak, std::fabs(mix.left()[i]), std::fabs(mix.right()[i])});
    const double gain = peak > 0 ? kPeak / peak : 0;
    const std::size_t musicEnd = Frame(musicSeconds), fadeStart = Frame(musicSeconds - kFadeSeconds);
    StereoClip clip;
    clip.sampleRate = kRate;
    clip.left.resize(mix.frames());
    clip.right.resize(mix.frames());
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        double fade = 1;
        if (i >= musicEnd)
            fade = 0;
        else if (i > fadeStart)
            fade = 0.5 + 0.5 * std::cos(kPi * (i - fadeStart) / double(musicEnd - fadeStart));
        clip.left[i] = static_cast<float>(mix.left()[i] * gain * fade);
        clip.right[i] = static_cast<float>(mix.right()[i] * gain * fade);
    }
    return clip;
}

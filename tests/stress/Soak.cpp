// Soak and scale figures for one process hosting the plug-in:
//   audio     --audio-minutes M of 48 kHz stereo through one instance, random
//             automation every block, rendered as fast as it goes: no
//             unsound sample, resident memory flat after the first minute;
//   instances --instances N alive at once, each processing 10 s of audio:
//             resident memory in total and per instance;
//   cycles    --cycles C times create, start, process, close: resident
//             memory flat over the second half.
// Prints the figures; fails on an unsound sample, or (without sanitizers,
// whose own bookkeeping grows) on memory that keeps growing.
//
// Usage: spindrel_soak [--audio-minutes M] [--instances N] [--cycles C]
// Defaults: 60 minutes, 256 instances, 10000 cycles.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "effect/Sliders.h"
#include "tests/Sanitized.h"
#include "tests/stress/StressHost.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kSampleRate = 48000;
constexpr VstInt32 kBlock = 512;
constexpr double kInstanceSeconds = 10;
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A test signal that changes character every few seconds: tones, noise,
// silence (so the gate closes), near-silence and full scale.
class Signal {
public:
    explicit Signal(unsigned seed) : random_(seed) {}
    void Fill(std::vector<float>& left, std::vector<float>& right) {
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        for (std::size_t i = 0; i < left.size(); ++i, ++frame_) {
            const long segment = (frame_ / (4 * 48000)) % 5;
            const double t = static_cast<double>(frame_) / kSampleRate;
            float s = 0;
            switch (segment) {
                case 0: s = static_cast<float>(0.5 * std::sin(2 * M_PI * (110 + 20 * std::fmod(t, 7.0)) * t)); break;
                case 1: s = 0.3f * noise(random_); break;
                case 2: s = 0; break;
                case 3: s = 1e-30f * noise(random_); break;
                default: s = std::sin(2 * M_PI * 440 * t) > 0 ? 1.0f : -1.0f; break;
            }
            left[i] = s;
            right[i] = -s;
        }
    }

private:
    std::mt19937 random_;
    long frame_ = 0;
};

bool ProcessBlock(const StressInstance& instance, std::vector<float>& inL, std::vector<float>& inR,
                  std::vector<float>& outL, std::vector<float>& outR) {
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    AEffect* effect = instance.effect();
    effect->processReplacing(effect, in, out, static_cast<VstInt32>(outL.size()));
    return SoundBlock(outL.data(), outL.size()) && SoundBlock(outR.data(), outR.size());
}

bool Flat(std::int64_t warm, std::int64_t last, const char* what) {
#if defined(SPINDREL_SANITIZED)
    return true;
#else
    // Allocator noise a steady process may show; real growth is far larger.
    constexpr std::int64_t kFlatTolerance = 2 * 1024 * 1024;
    if (last - warm <= kFlatTolerance) return true;
    std::printf("  FAIL: %s grew by %s after warm-up\n", what, Megabytes(last - warm).c_str());
    return false;
#endif
}

bool Audio(double minutes) {
    StressInstance instance;
    instance.Start(kSampleRate, kBlock);
    AEffect* effect = instance.effect();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Signal signal(11);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);

    const auto blocksPerMinute = static_cast<long>(60 * kSampleRate / kBlock);
    const auto totalBlocks = static_cast<long>(minutes * blocksPerMinute);
    std::int64_t warm = 0, peak = 0, last = 0;
    bool sound = true;
    const auto start = Clock::now();
    for (long block = 0; block < totalBlocks; ++block) {
        effect->setParameter(effect, static_cast<VstInt32>(random() % kDefinedSliders), unit(random));
        signal.Fill(inL, inR);
        sound = ProcessBlock(instance, inL, inR, outL, outR) && sound;
        if ((block + 1) % blocksPerMinute == 0 || block + 1 == totalBlocks) {
            last = ResidentBytes();
            if (block + 1 == blocksPerMinute) warm = last;
            peak = std::max(peak, last);
        }
    }
    const double wall = SecondsSince(start);
    const double audioSeconds = static_cast<double>(totalBlocks) * kBlock / kSampleRate;
    if (warm == 0) warm = last;
    std::printf(
        "audio: %.1f min at 48 kHz in %.1f s (%.0fx real time; an hour takes %.0f s); "
        "resident after 1 min %s, peak %s, end %s; output %s\n",
        audioSeconds / 60, wall, audioSeconds / wall, 3600 * wall / audioSeconds, Megabytes(warm).c_str(),
        Megabytes(peak).c_str(), Megabytes(last).c_str(), sound ? "sound" : "UNSOUND");
    return sound && Flat(warm, last, "resident memory while processing");
}

bool Instances(int count) {
    const std::int64_t before = ResidentBytes();
    auto start = Clock::now();
    std::vector<std::unique_ptr<StressInstance>> instances;
    for (int i = 0; i < count; ++i) {
        instances.push_back(std::make_unique<StressInstance>());
        instances.back()->Start(kSampleRate, kBlock);
    }
    const double createSeconds = SecondsSince(start);
    const std::int64_t created = ResidentBytes();

    // Ten seconds of audio through every instance, block by block in turn:
    // long enough for every ring in memory to have been written through.
    Signal signal(5);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    bool sound = true;
    start = Clock::now();
    const int blocks = static_cast<int>(kInstanceSeconds * kSampleRate / kBlock);
    for (int block = 0; block < blocks; ++block) {
        signal.Fill(inL, inR);
        for (const auto& instance : instances) sound = ProcessBlock(*instance, inL, inR, outL, outR) && sound;
    }
    const double processSeconds = SecondsSince(start);
    const std::int64_t processing = ResidentBytes();
    std::printf(
        "instances: %d alive; resident %s before, %s created (%s each), %s processing (%s each); "
        "created in %.2f s, %.0f s of audio through all in %.2f s; output %s\n",
        count, Megabytes(before).c_str(), Megabytes(created).c_str(), Megabytes((created - before) / count).c_str(),
        Megabytes(processing).c_str(), Megabytes((processing - before) / count).c_str(), createSeconds,
        kInstanceSeconds, processSeconds, sound ? "sound" : "UNSOUND");
    return sound;
}

bool Cycles(int count) {
    std::vector<float> inL(kBlock, 0.25f), inR(kBlock, -0.25f), outL(kBlock), outR(kBlock);
    // The C library settles its heap over the first thousand or so cycles (it
    // raises its threshold for serving blocks from mmap once blocks are freed):
    // growth counts only over the second half.
    const int warmUp = std::max(1, count / 2);
    std::int64_t warm = 0;
    bool sound = true;
    const auto start = Clock::now();
    for (int cycle = 0; cycle < count; ++cycle) {
        {
            StressInstance instance;
            instance.Start(kSampleRate, kBlock);
            sound = ProcessBlock(instance, inL, inR, outL, outR) && sound;
        }
        if (cycle + 1 == warmUp) warm = ResidentBytes();
    }
    const double wall = SecondsSince(start);
    const std::int64_t last = ResidentBytes();
    std::printf(
        "cycles: %d create/start/process/close in %.1f s (%.2f ms each); resident after %d %s, end %s; "
        "output %s\n",
        count, wall, 1000 * wall / count, warmUp, Megabytes(warm).c_str(), Megabytes(last).c_str(),
        sound ? "sound" : "UNSOUND");
    return sound && Flat(warm, last, "resident memory over create/close cycles");
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 60;
    int instances = 256, cycles = 10000;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--audio-minutes") == 0 && hasValue) {
            minutes = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--instances") == 0 && hasValue) {
            instances = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--cycles") == 0 && hasValue) {
            cycles = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--audio-minutes M] [--instances N] [--cycles C]\n", argv[0]);
            return 2;
        }
    }
    bool ok = true;
    if (minutes > 0) ok = Audio(minutes) && ok;
    if (instances > 0) ok = Instances(instances) && ok;
    if (cycles > 0) ok = Cycles(cycles) && ok;
    return ok ? 0 : 1;
}

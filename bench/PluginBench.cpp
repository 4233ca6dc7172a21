// The plug-in binary as a host sees it: cost per stereo frame through
// processReplacing / processDoubleReplacing, its dependence on the input's
// level (the levels side by side), and the resident memory one instance holds after ten seconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchPlugin.h"
#include "bench/BenchSignal.h"
#include "bench/CpuClock.h"
#include "effect/Sliders.h"

namespace {

constexpr float kUnlinked = 0.0f;  // the flutter link's normalised off: its range is 0 to 1

void SetFrameCounter(benchmark::State& state, std::size_t block) {
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * block),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Sample>
void BM_PluginProcess(benchmark::State& state) {
    const auto rate = static_cast<float>(state.range(0));
    const auto block = static_cast<std::size_t>(state.range(1));
    auto plugin = Started(rate, static_cast<VstInt32>(block));
    if (!plugin) return state.SkipWithError("no plug-in");
    const std::size_t length = (1 << 16) + block;
    Player<Sample> player(*plugin, Converted<Sample>(BenchSignal(length, 1, 0)),
                          Converted<Sample>(BenchSignal(length, 1, 1)), block);
    for (std::size_t played = 0; played < kWarmUpFrames; played += block) player.Play();
    for (auto _ : state) player.Play();
    SetFrameCounter(state, block);
}

// The input's level: silence (the gate closes), tiny numbers (subnormal
// floats; subnormal doubles on the double path) and full-scale programme.
// Flushing in the bridges keeps the three within a few percent.
enum Level { kSilent, kTiny, kLoud, kLevels };

template <typename Sample>
std::vector<Sample> LevelSignal(Level level, std::size_t length, double phase) {
    const double tiny = sizeof(Sample) == sizeof(float) ? 1e-40 : 1e-310;
    const double scale = level == kSilent ? 0 : level == kTiny ? tiny : 1;
    return Converted<Sample>(BenchSignal(length, scale, phase));
}

// Frames per timed batch: enough that reading the clock costs nothing.
constexpr std::size_t kBatchFrames = 8192;

// The three levels side by side, one instance each: every iteration plays a
// batch through each in turn, timed by the thread's CPU clock, so a machine
// whose speed drifts over a run slows all three alike. The counters are CPU
// ns per stereo frame for each, and the spread: the dearest over the
// cheapest, less one.
template <typename Sample>
void BM_PluginInputLevel(benchmark::State& state) {
    const std::size_t block = 512, length = (1 << 16) + block;
    std::vector<std::unique_ptr<HostedPlugin>> plugins;
    std::vector<Player<Sample>> players;
    plugins.reserve(kLevels);
    players.reserve(kLevels);
    for (int level = 0; level < kLevels; ++level) {
        plugins.push_back(Started(44100, static_cast<VstInt32>(block)));
        if (!plugins.back()) return state.SkipWithError("no plug-in");
        const auto at = static_cast<Level>(level);
        players.emplace_back(*plugins.back(), LevelSignal<Sample>(at, length, 0), LevelSignal<Sample>(at, length, 1),
                             block);
        for (std::size_t played = 0; played < kWarmUpFrames; played += block) players.back().Play();
    }
    const std::size_t blocks = std::max<std::size_t>(1, kBatchFrames / block);
    double time[kLevels] = {};
    for (auto _ : state) {
        for (int level = 0; level < kLevels; ++level) {
            const double start = ThreadCpuNs();
            for (std::size_t b = 0; b < blocks; ++b) players[level].Play();
            time[level] += ThreadCpuNs() - start;
        }
    }
    const double frames = static_cast<double>(state.iterations() * blocks * block);
    const char* const names[kLevels] = {"silent_ns", "tiny_ns", "loud_ns"};
    for (int level = 0; level < kLevels; ++level) state.counters[names[level]] = time[level] / frames;
    const auto [cheapest, dearest] = std::minmax_element(time, time + kLevels);
    state.counters["spread"] = *dearest / *cheapest - 1;
}

long ResidentPages() {
    long size = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident;
}

// Resident memory per instance: several instances, each having played ten
// seconds at 44.1 kHz, all still open when measured; in the default
// settings, or with the flutter unlinked (its right history then in too).
void ResidentMemoryPerInstance(benchmark::State& state, bool linked) {
    const int count = static_cast<int>(state.range(0));
    const std::size_t block = 512, frames = 441000;
    const std::vector<float> left = Converted<float>(BenchSignal(frames, 1, 0)),
                             right = Converted<float>(BenchSignal(frames, 1, 1));
    std::vector<float> outL(block), outR(block);
    double perInstance = 0;
    for (auto _ : state) {
        Library();
        const long before = ResidentPages();
        std::vector<std::unique_ptr<HostedPlugin>> plugins;
        for (int n = 0; n < count; ++n) {
            plugins.push_back(Started(44100, static_cast<VstInt32>(block)));
            if (!linked) plugins.back()->setParameter(ParameterOf(kFlutterLinkSlider), kUnlinked);
            for (std::size_t at = 0; at + block <= frames; at += block) {
                float* in[2] = {const_cast<float*>(left.data() + at), const_cast<float*>(right.data() + at)};
                float* out[2] = {outL.data(), outR.data()};
                plugins.back()->process(in, out, static_cast<VstInt32>(block));
            }
        }
        perInstance = static_cast<double>(ResidentPages() - before) * sysconf(_SC_PAGESIZE) / count;
    }
    state.counters["rss_bytes_per_instance"] = perInstance;
}

void BM_ResidentMemoryPerInstance(benchmark::State& state) { ResidentMemoryPerInstance(state, true); }
void BM_ResidentMemoryPerInstanceUnlinked(benchmark::State& state) { ResidentMemoryPerInstance(state, false); }

}  // namespace

BENCHMARK_TEMPLATE(BM_PluginProcess, float)->ArgNames({"rate", "block"})->ArgsProduct({{44100, 48000}, {64, 512}});
BENCHMARK_TEMPLATE(BM_PluginProcess, double)->ArgNames({"rate", "block"})->ArgsProduct({{44100, 48000}, {64, 512}});
BENCHMARK_TEMPLATE(BM_PluginInputLevel, float);
BENCHMARK_TEMPLATE(BM_PluginInputLevel, double);
BENCHMARK(BM_ResidentMemoryPerInstance)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentMemoryPerInstanceUnlinked)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

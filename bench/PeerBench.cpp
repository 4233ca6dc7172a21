// Side by side in one run: the built plug-in (float path) and a peer, the
// vinyl effect of Debian's swh-plugins hosted through LADSPA, at the same
// rate and block size on the same programme. Each iteration plays a batch
// of blocks through each in turn, timed by the thread's CPU clock, so a
// loaded machine slows both alike; the counters are CPU ns per stereo frame
// for each and their ratio (ours / peer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/BenchPlugin.h"
#include "bench/BenchSignal.h"
#include "bench/CpuClock.h"
#include "bench/LadspaPeer.h"

namespace {

constexpr const char* kPeerPath = "/usr/lib/ladspa/vynil_1905.so";
constexpr const char* kPeerLabel = "vynil";

// Frames per timed batch: enough that reading the clock costs nothing.
constexpr std::size_t kBatchFrames = 8192;

void BM_OursAndPeer(benchmark::State& state) {
    const auto rate = static_cast<float>(state.range(0));
    const auto block = static_cast<std::size_t>(state.range(1));
    auto plugin = Started(rate, static_cast<VstInt32>(block));
    if (!plugin) return state.SkipWithError("no plug-in");
    LadspaPeer peer(kPeerPath, kPeerLabel, static_cast<unsigned long>(rate));
    if (!peer.Ready()) return state.SkipWithError("no peer (install swh-plugins)");

    const std::size_t length = (1 << 16) + block;
    const std::vector<float> left = Converted<float>(BenchSignal(length, 1, 0));
    const std::vector<float> right = Converted<float>(BenchSignal(length, 1, 1));
    Player<float> ours(*plugin, left, right, block);
    std::vector<float> outL(block), outR(block);
    std::size_t at = 0;
    const auto playPeer = [&] {
        peer.Run(left.data() + at, right.data() + at, outL.data(), outR.data(), block);
        at = (at + block) % (length - block);
        benchmark::DoNotOptimize(outL.data());
    };
    for (std::size_t played = 0; played < kWarmUpFrames; played += block) {
        ours.Play();
        playPeer();
    }

    const std::size_t blocks = std::max<std::size_t>(1, kBatchFrames / block);
    double oursTime = 0, peerTime = 0;
    for (auto _ : state) {
        const double start = ThreadCpuNs();
        for (std::size_t b = 0; b < blocks; ++b) ours.Play();
        const double middle = ThreadCpuNs();
        for (std::size_t b = 0; b < blocks; ++b) playPeer();
        peerTime += ThreadCpuNs() - middle;
        oursTime += middle - start;
    }
    const double frames = static_cast<double>(state.iterations() * blocks * block);
    const double oursNs = oursTime / frames;
    const double peerNs = peerTime / frames;
    state.counters["ours_ns"] = oursNs;
    state.counters["peer_ns"] = peerNs;
    state.counters["ours_over_peer"] = oursNs / peerNs;
}

}  // namespace

BENCHMARK(BM_OursAndPeer)->ArgNames({"rate", "block"})->ArgsProduct({{44100, 48000}, {64, 512}});

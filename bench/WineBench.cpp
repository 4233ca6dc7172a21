// The Windows DLL beside the Linux binary and the peer, in one run: the
// Windows build's spindrel_dll_bench runs under Wine (once, for all its
// cases), and for each case the Linux binary and the LADSPA peer play here,
// timed by the thread's CPU clock as the DLL is. Counters: ns per stereo
// frame of each, and each binary's ratio to the peer (float, the peer's only
// path). Skipped when there is no Windows build or no Wine.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BenchPlugin.h"
#include "bench/BenchSignal.h"
#include "bench/CpuClock.h"
#include "bench/LadspaPeer.h"

namespace {

constexpr const char* kPeerPath = "/usr/lib/ladspa/vynil_1905.so";
constexpr const char* kPeerLabel = "vynil";
// CPU time each side plays per case.
constexpr double kLeastNs = 0.5e9;

std::string WindowsBuild() {
    const char* set = std::getenv("SPINDREL_WIN_BUILD");
    return set && *set ? set : SPINDREL_WIN_BUILD;
}

// Debian's wine64 package installs the loader outside PATH.
std::string WineLoader() {
    if (const char* set = std::getenv("WINE"); set && *set) return set;
    for (const char* candidate : {"/usr/bin/wine64", "/usr/bin/wine", "/usr/lib/wine/wine64"})
        if (access(candidate, X_OK) == 0) return candidate;
    return {};
}

using CaseKey = std::tuple<std::string, long, long>;  // path, rate, block

// The DLL's figures, from one run of the Windows program; empty when it can't run.
const std::map<CaseKey, double>& DllFigures() {
    static const std::map<CaseKey, double> figures = [] {
        std::map<CaseKey, double> read;
        const std::string build = WindowsBuild(), wine = WineLoader();
        const std::string program = build + "/bench/spindrel_dll_bench.exe";
        if (wine.empty() || access(program.c_str(), R_OK) != 0) return read;
        const std::string command = "WINEPREFIX='" + build + "/wineprefix' WINEARCH=win64 WINEDEBUG=-all '" + wine +
                                    "' '" + program + "' 'Z:" + build + "/spindrel.dll' 2>/dev/null";
        if (std::FILE* pipe = popen(command.c_str(), "r")) {
            char path[16];
            long rate = 0, block = 0;
            double ns = 0;
            while (std::fscanf(pipe, "%15s %ld %ld %lf", path, &rate, &block, &ns) == 4) read[{path, rate, block}] = ns;
            pclose(pipe);
        }
        return read;
    }();
    return figures;
}

// CPU ns per frame of `play` (one block of `block` frames a call).
template <typename Play>
double NsPerFrame(Play play, std::size_t block) {
    double frames = 0;
    const double start = ThreadCpuNs();
    double elapsed = 0;
    while (elapsed < kLeastNs) {
        for (int i = 0; i < 16; ++i) play();
        frames += 16.0 * block;
        elapsed = ThreadCpuNs() - start;
    }
    return elapsed / frames;
}

template <typename Sample>
void BM_DllUnderWine(benchmark::State& state) {
    const long rate = state.range(0), block = state.range(1);
    const auto dll = DllFigures().find({sizeof(Sample) == sizeof(float) ? "float" : "double", rate, block});
    if (dll == DllFigures().end())
        return state.SkipWithError("no Windows benchmark (build-win/bench/spindrel_dll_bench.exe) or no Wine");
    auto plugin = Started(static_cast<float>(rate), static_cast<VstInt32>(block));
    if (!plugin) return state.SkipWithError("no plug-in");
    LadspaPeer peer(kPeerPath, kPeerLabel, static_cast<unsigned long>(rate));
    if (!peer.Ready()) return state.SkipWithError("no peer (install swh-plugins)");

    const std::size_t frames = static_cast<std::size_t>(block), length = (1 << 16) + frames;
    const std::vector<double> left = BenchSignal(length, 1, 0), right = BenchSignal(length, 1, 1);
    Player<Sample> ours(*plugin, Converted<Sample>(left), Converted<Sample>(right), frames);
    const std::vector<float> peerL = Converted<float>(left), peerR = Converted<float>(right);
    std::vector<float> outL(frames), outR(frames);
    std::size_t at = 0;
    const auto playPeer = [&] {
        peer.Run(peerL.data() + at, peerR.data() + at, outL.data(), outR.data(), frames);
        at = (at + frames) % (length - frames);
        benchmark::DoNotOptimize(outL.data());
    };
    for (std::size_t played = 0; played < kWarmUpFrames; played += frames) {
        ours.Play();
        playPeer();
    }
    double oursNs = 0, peerNs = 0;
    for (auto _ : state) {
        oursNs = NsPerFrame([&] { ours.Play(); }, frames);
        peerNs = NsPerFrame(playPeer, frames);
    }
    state.counters["dll_ns"] = dll->second;
    state.counters["so_ns"] = oursNs;
    state.counters["peer_ns"] = peerNs;
    state.counters["dll_over_peer"] = dll->second / peerNs;
    state.counters["so_over_peer"] = oursNs / peerNs;
}

}  // namespace

BENCHMARK_TEMPLATE(BM_DllUnderWine, float)
    ->ArgNames({"rate", "block"})
    ->ArgsProduct({{44100, 48000}, {64, 512}})
    ->Iterations(1);
BENCHMARK_TEMPLATE(BM_DllUnderWine, double)
    ->ArgNames({"rate", "block"})
    ->ArgsProduct({{44100, 48000}, {64, 512}})
    ->Iterations(1);

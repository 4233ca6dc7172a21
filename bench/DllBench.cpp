// The Windows DLL's cost per stereo frame, for the Linux benchmark to run
// under Wine beside its own figures (bench/WineBench.cpp): the DLL loaded
// as a host loads it, playing the benchmarks' programme, float and double,
// at 44.1 and 48 kHz in blocks of 64 and 512, timed by the thread's CPU
// time. Prints one line per case: <float|double> <rate> <block> <ns per frame>.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSignal.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginLibrary.h"

namespace {

// CPU time per case: Wine counts thread time in 10 ms ticks, so a second
// keeps the figure within 1 %.
constexpr double kLeastSeconds = 1;
constexpr double kSecondsPerTick = 1e-7;  // FILETIME units
constexpr double kNsPerSecond = 1e9;
constexpr std::size_t kProgrammeFrames = 1 << 16;
// Frames played between two looks at the thread's time.
constexpr std::size_t kFramesPerLook = 1 << 18;

double ThreadSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) * kSecondsPerTick;
}

template <typename Sample>
double NsPerFrame(const PluginLibrary& library, float rate, std::size_t block) {
    std::string error;
    auto plugin = HostedPlugin::Create(library, HostSettings{}, error);
    if (!plugin) return 0;
    plugin->start(rate, static_cast<VstInt32>(block));
    const std::vector<double> left = BenchSignal(kProgrammeFrames + block, 1, 0);
    const std::vector<double> right = BenchSignal(kProgrammeFrames + block, 1, 1);
    std::vector<Sample> inL(left.begin(), left.end()), inR(right.begin(), right.end()), outL(block), outR(block);
    std::size_t at = 0;
    const auto play = [&] {
        Sample* in[2] = {inL.data() + at, inR.data() + at};
        Sample* out[2] = {outL.data(), outR.data()};
        if constexpr (sizeof(Sample) == sizeof(float))
            plugin->process(in, out, static_cast<VstInt32>(block));
        else
            plugin->processDouble(in, out, static_cast<VstInt32>(block));
        at = (at + block) % kProgrammeFrames;
    };
    for (std::size_t played = 0; played < kWarmUpFrames; played += block) play();
    const double start = ThreadSeconds();
    double frames = 0, elapsed = 0;
    // Wine answers a thread-time query by reading and parsing the kernel's
    // per-thread statistics, tens of microseconds: asked every few blocks it
    // would weigh on small blocks as if the DLL had spent it.
    const std::size_t blocksPerLook = std::max<std::size_t>(1, kFramesPerLook / block);
    while (elapsed < kLeastSeconds) {
        for (std::size_t i = 0; i < blocksPerLook; ++i) play();
        frames += static_cast<double>(blocksPerLook * block);
        elapsed = ThreadSeconds() - start;
    }
    return elapsed * kNsPerSecond / frames;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : SPINDREL_PLUGIN_PATH;
    std::string error;
    const auto library = PluginLibrary::Load(path, error);
    if (!library) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const float rate : {44100.0f, 48000.0f})
        for (const std::size_t block : {64, 512}) {
            const auto frames = static_cast<unsigned long>(block);
            std::printf("float %.0f %lu %.3f\n", rate, frames, NsPerFrame<float>(*library, rate, block));
            std::printf("double %.0f %lu %.3f\n", rate, frames, NsPerFrame<double>(*library, rate, block));
            std::fflush(stdout);
        }
    return 0;
}

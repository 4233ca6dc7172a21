// The built plug-in as the benchmarks drive it: the library loaded once per
// process, started instances, and a player feeding them blocks of programme.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginLibrary.h"

// The built binary, or another build's (SPINDREL_BENCH_PLUGIN names it) to
// compare two versions under the same benchmark and peer.
inline const PluginLibrary& Library() {
    static const std::unique_ptr<PluginLibrary> library = [] {
        std::string error;
        const char* other = std::getenv("SPINDREL_BENCH_PLUGIN");
        auto loaded = PluginLibrary::Load(other && *other ? other : SPINDREL_PLUGIN_PATH, error);
        if (!loaded) std::fprintf(stderr, "%s\n", error.c_str());
        return loaded;
    }();
    return *library;
}

inline std::unique_ptr<HostedPlugin> Started(float sampleRate, VstInt32 blockSize) {
    std::string error;
    auto plugin = HostedPlugin::Create(Library(), HostSettings{}, error);
    if (plugin) plugin->start(sampleRate, blockSize);
    return plugin;
}

template <typename Sample>
std::vector<Sample> Converted(const std::vector<double>& signal) {
    return std::vector<Sample>(signal.begin(), signal.end());
}

// Plays `signal` (left and right) block by block from `at`, wrapping.
template <typename Sample>
class Player {
public:
    Player(HostedPlugin& plugin, std::vector<Sample> left, std::vector<Sample> right, std::size_t block)
        : plugin_(plugin),
          left_(std::move(left)),
          right_(std::move(right)),
          outL_(block),
          outR_(block),
          block_(block) {}

    void Play() {
        Sample* in[2] = {left_.data() + at_, right_.data() + at_};
        Sample* out[2] = {outL_.data(), outR_.data()};
        if constexpr (sizeof(Sample) == sizeof(float))
            plugin_.process(in, out, static_cast<VstInt32>(block_));
        else
            plugin_.processDouble(in, out, static_cast<VstInt32>(block_));
        at_ = (at_ + block_) % (left_.size() - block_);
        benchmark::DoNotOptimize(outL_.data());
    }

private:
    HostedPlugin& plugin_;
    std::vector<Sample> left_, right_, outL_, outR_;
    std::size_t block_;
    std::size_t at_ = 0;
};

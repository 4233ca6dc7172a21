// Cost per stereo frame of the effect object itself: OnBlock once per block,
// then the block's frames in one OnStereoFrames, as the audio bridge does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchSignal.h"
#include "effect/TMorvaEffect.h"
#include "shell/EffectCallbacks.h"
#include "shell/VUvAZ.h"

namespace {

VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// The effect in a wrapper that supplies the sample rate, resumed and ready.
class DirectEffect {
public:
    explicit DirectEffect(float sampleRate)
        : effect_(new TMorvaEffect(1)), wrapper_(effect_, MakeEffectCallbacks(), &QuietHost, 1, 5) {
        effect_->wrapper = &wrapper_;
        wrapper_.setSampleRate(sampleRate);
        effect_->Reset();
        effect_->InitAndSlider();
    }

    void Block(const double* inL, const double* inR, double* outL, double* outR, std::size_t frames) {
        effect_->OnBlock();
        effect_->OnStereoFrames(inL, inR, outL, outR, static_cast<std::int32_t>(frames));
    }

private:
    TMorvaEffect* effect_;  // owned by the wrapper
    VUvAZ wrapper_;
};

void BM_EffectObject(benchmark::State& state) {
    const auto rate = static_cast<float>(state.range(0));
    const auto block = static_cast<std::size_t>(state.range(1));
    const std::size_t length = 1 << 16;
    const std::vector<double> left = BenchSignal(length + block, 1, 0), right = BenchSignal(length + block, 1, 1);
    std::vector<double> outL(block), outR(block);
    DirectEffect effect(rate);
    std::size_t at = 0;
    const auto play = [&] {
        effect.Block(left.data() + at, right.data() + at, outL.data(), outR.data(), block);
        at = (at + block) % length;
    };
    for (std::size_t played = 0; played < kWarmUpFrames; played += block) play();
    for (auto _ : state) {
        play();
        benchmark::DoNotOptimize(outL.data());
    }
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * block),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_EffectObject)->ArgNames({"rate", "block"})->ArgsProduct({{44100, 48000}, {64, 512}});

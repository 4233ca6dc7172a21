// A turntable effect inside a wrapper with a host that gives no time
// information, started at a chosen sample rate and driven the way the audio
// bridge drives it: StartBlock (slider changes, OnBlock) once per block, then
// OnSample per frame through sample slots 0 and 1.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "effect/Sliders.h"
#include "effect/TMorvaEffect.h"
#include "shell/EffectCallbacks.h"
#include "shell/VUvAZ.h"

struct StereoSignal {
    std::vector<double> left;
    std::vector<double> right;
};

class EffectRig {
public:
    // Open and resume at `sampleRate`, with a fixed noise sequence.
    explicit EffectRig(float sampleRate, std::uint32_t seed = 1) : effect(new TMorvaEffect(seed)) {
        wrapper = std::make_unique<VUvAZ>(effect, MakeEffectCallbacks(), &QuietHost, 1,
                                          static_cast<VstInt32>(effect->sliderTable.size()));
        effect->wrapper = wrapper.get();
        wrapper->setSampleRate(sampleRate);
        effect->Reset();
        effect->InitAndSlider();
    }

    // A parameter change taken at once, as if a block started here: the
    // shared value, then the audio sections' copy and the slider section.
    void SetSlider(SliderNumber number, double value) {
        effect->sharedSliders.Set(number, value);
        effect->TakeSliderChanges();
    }

    // Runs `frames` frames in blocks of `blockSize`; input(i) gives frame i as
    // a pair (left, right), after(i) runs once frame i is done.
    template <typename Input, typename After>
    StereoSignal Run(long frames, Input input, After after, long blockSize = 512) {
        StereoSignal out;
        out.left.reserve(frames);
        out.right.reserve(frames);
        for (long i = 0; i < frames; ++i) {
            if (i % blockSize == 0) effect->StartBlock();
            const std::pair<double, double> in = input(frame_ + i);
            effect->spl[0] = in.first;
            effect->spl[1] = in.second;
            effect->OnSample();
            out.left.push_back(effect->spl[0]);
            out.right.push_back(effect->spl[1]);
            after(frame_ + i);
        }
        frame_ += frames;
        return out;
    }

    template <typename Input>
    StereoSignal Run(long frames, Input input, long blockSize = 512) {
        return Run(
            frames, input, [](long) {}, blockSize);
    }

    StereoSignal RunSilence(long frames) {
        return Run(frames, [](long) { return std::pair<double, double>(0, 0); });
    }

    TMorvaEffect* effect;  // owned by the wrapper
    std::unique_ptr<VUvAZ> wrapper;

private:
    static VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
        return opcode == audioMasterVersion ? kVstVersion : 0;
    }

    long frame_ = 0;  // frames run so far: input indices continue across runs
};

// Parameters with any index and any value (NaN, infinities, huge, negative,
// subnormal), each followed by what a host reads back: the value, the name,
// label and display texts, and now and then a block of audio. Every answer
// must be finite, every text must fit its buffer, and the saved state must
// stay a chunk that a later session can load.
#include <cmath>
#include <cstdint>

#include "effect/Sliders.h"
#include "fuzz/FuzzHost.h"
#include "shell/TextLimits.h"

namespace {

VstInt32 ParameterIndex(FuzzInput& input) {
    const std::uint8_t selector = input.Byte();
    // The table and just outside: -1 up to two past the last slider.
    if (selector < 224) return static_cast<VstInt32>(selector % (kDefinedSliders + 3)) - 1;
    return input.Take<VstInt32>();
}

void CheckTexts(FuzzInstance& instance, VstInt32 index) {
    const struct {
        VstInt32 opcode;
        std::size_t capacity;
    } texts[] = {
        {effGetParamName, kParamNameCapacity},
        {effGetParamLabel, kParamLabelCapacity},
        {effGetParamDisplay, kParamDisplayCapacity},
    };
    for (const auto& text : texts) {
        TextProbe probe;
        instance.Dispatch(text.opcode, index, 0, probe.data());
        probe.Check(text.capacity, "a parameter text fits its buffer");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t flags = input.Byte();
    FuzzInstance instance;
    if (flags & 1) instance.Start(44100, 512);
    AEffect* effect = instance.effect();

    for (int step = 0; step < 64 && !input.Empty(); ++step) {
        const VstInt32 index = ParameterIndex(input);
        const float value = input.SpecialFloat();
        effect->setParameter(effect, index, value);
        Require(std::isfinite(effect->getParameter(effect, index)), "getParameter answers a finite number");
        CheckTexts(instance, index);
        const std::uint8_t then = input.Byte();
        if (then & 1)
            ProcessBlock(instance, input, static_cast<std::int32_t>(input.Below(512)), (then >> 1) & 1,
                         (then >> 2) & 1);
    }

    for (VstInt32 index = 0; index < effect->numParams; ++index)
        Require(std::isfinite(effect->getParameter(effect, index)), "getParameter answers a finite number");
    const auto saved = SaveChunk(instance);
    instance.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(saved.size()), const_cast<std::uint8_t*>(saved.data()));
    Require(SaveChunk(instance) == saved, "a saved chunk restores to the same chunk");
    ProcessBlock(instance, input, 64, flags & 2, false);
    return 0;
}

// Audio of any value (NaN, infinities, subnormals, +-1e308) through both
// processing paths, with any block size, any sample rate and block size the
// host declared, any time information, in place or not, before or after
// resume and across suspend and resume. Every output sample must be finite
// and within +-1, and the host's floating-point mode must survive.
#include <cstdint>

#include "fuzz/FuzzHost.h"

namespace {

float SampleRate(FuzzInput& input) {
    const float common[] = {44100, 48000, 96000, 192000, 22050, 8000, 1, 0, -48000, 1e9f};
    const std::uint8_t selector = input.Byte();
    if (selector < sizeof common / sizeof common[0]) return common[selector];
    if (selector < 128) return 44100;
    return input.SpecialFloat();
}

std::int32_t Frames(FuzzInput& input) {
    const std::uint16_t raw = input.Take<std::uint16_t>();
    if (raw >= 0xFFF0) return -static_cast<std::int32_t>(raw & 15);  // 0 and negative counts
    return raw % 2048;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t flags = input.Byte();
    ReadHostTime(input);
    FuzzInstance instance;
    const float sampleRate = SampleRate(input);
    const VstInt32 blockSize = input.Take<VstInt32>();
    if (flags & 1) instance.Start(sampleRate, blockSize);
    if (flags & 2) {
        AEffect* effect = instance.effect();
        for (VstInt32 index = 0; index < effect->numParams; ++index)
            effect->setParameter(effect, index, input.SpecialFloat());
    }

    for (int block = 0; block < 8 && !input.Empty(); ++block) {
        const std::uint8_t how = input.Byte();
        if ((how & 0xE0) == 0xE0) {
            // Hosts toggle the mains around transport changes.
            instance.Dispatch(effMainsChanged, 0, 0);
            if (how & 0x10) instance.Dispatch(effSetSampleRate, 0, 0, nullptr, SampleRate(input));
            instance.Dispatch(effMainsChanged, 0, 1);
        }
        ProcessBlock(instance, input, Frames(input), how & 1, (how >> 1) & 1);
    }
    return 0;
}

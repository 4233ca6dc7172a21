// The audio bridge: one host block becomes one OnBlock and one OnSample per
// frame, each frame passing through the sample slots.
#include <atomic>
#include <limits>

#include "runtime/CMorvaSamples.h"
#include "runtime/DenormalGuard.h"
#include "runtime/HostQueries.h"

namespace {

constexpr std::int32_t kNotRead = std::numeric_limits<std::int32_t>::min();

// The channel count is read once per path and then kept for every instance
// in the process: the effect's channel count never changes. One relaxed load
// per block: no once-flag, no lock and no thread-local storage on the audio
// path. Two first calls at once both read the same descriptor value; the
// first to store it wins and both use that.
template <typename Sample>
std::int32_t ChannelCount(VUvAZ* wrapper) {
    static std::atomic<std::int32_t> count{kNotRead};
    std::int32_t known = count.load(std::memory_order_relaxed);
    if (known != kNotRead) return known;
    const std::int32_t read = VeSTGetNumInputs(wrapper);
    return count.compare_exchange_strong(known, read, std::memory_order_relaxed) ? read : known;
}

template <typename Sample>
void Bridge(CMorvaSamples& effect, Sample** inputs, Sample** outputs, std::int32_t frames) {
    const DenormalGuard flushDenormals;
    int channels = ChannelCount<Sample>(effect.wrapper);
    if (channels > CMorvaSamples::kSlotCount) channels = CMorvaSamples::kSlotCount;
    effect.StartBlock();
    if (frames <= 0) return;

    if (channels == 2 && inputs && outputs && inputs[0] && inputs[1] && outputs[0] && outputs[1]) {
        const Sample* in0 = inputs[0];
        const Sample* in1 = inputs[1];
        Sample* out0 = outputs[0];
        Sample* out1 = outputs[1];
        for (std::int32_t i = 0; i < frames; ++i) {
            effect.spl[0] = in0[i];
            effect.spl[1] = in1[i];
            effect.OnSample();
            out0[i] = static_cast<Sample>(effect.spl[0]);
            out1[i] = static_cast<Sample>(effect.spl[1]);
        }
        return;
    }

    // A host that hands us null buffers gets silence-free processing of the
    // effect's state but no buffer access.
    const bool buffersValid = [&] {
        if (channels <= 0) return true;
        if (!inputs || !outputs) return false;
        for (int j = 0; j < channels; ++j)
            if (!inputs[j] || !outputs[j]) return false;
        return true;
    }();
    for (std::int32_t i = 0; i < frames; ++i) {
        if (buffersValid)
            for (int j = channels - 1; j >= 0; --j) effect.spl[j] = inputs[j][i];
        effect.OnSample();
        if (buffersValid)
            for (int j = channels - 1; j >= 0; --j) outputs[j][i] = static_cast<Sample>(effect.spl[j]);
    }
}

}  // namespace

void CMorvaSamples::ProcessReplacing(float** inputs, float** outputs, std::int32_t frames) {
    Bridge(*this, inputs, outputs, frames);
}

void CMorvaSamples::ProcessDoubleReplacing(double** inputs, double** outputs, std::int32_t frames) {
    Bridge(*this, inputs, outputs, frames);
}

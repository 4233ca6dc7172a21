// The audio bridge: one host block becomes one OnBlock and its frames: a
// stereo block in runs of OnStereoFrames, any other through the sample
// slots, one OnSample per frame.
#include <algorithm>
#include <atomic>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/CMorvaSamples.h"
#include "runtime/DenormalGuard.h"
#include "runtime/HostQueries.h"

namespace {

constexpr std::int32_t kNotRead = std::numeric_limits<std::int32_t>::min();
// Frames per run of a float block: its samples as doubles on the stack (4 KiB).
constexpr std::int32_t kRunFrames = 128;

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

// Float samples to doubles and back, four at a time where SSE2 is there.
void Widen(const float* from, double* to, std::int32_t count) {
    std::int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128 four = _mm_loadu_ps(from + i);
        _mm_storeu_pd(to + i, _mm_cvtps_pd(four));
        _mm_storeu_pd(to + i + 2, _mm_cvtps_pd(_mm_movehl_ps(four, four)));
    }
#endif
    for (; i < count; ++i) to[i] = from[i];
}

void Narrow(const double* from, float* to, std::int32_t count) {
    std::int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128 low = _mm_cvtpd_ps(_mm_loadu_pd(from + i)), high = _mm_cvtpd_ps(_mm_loadu_pd(from + i + 2));
        _mm_storeu_ps(to + i, _mm_movelh_ps(low, high));
    }
#endif
    for (; i < count; ++i) to[i] = static_cast<float>(from[i]);
}

template <typename Sample>
void Bridge(CMorvaSamples& effect, Sample** inputs, Sample** outputs, std::int32_t frames) {
    const DenormalGuard flushDenormals;
    int channels = ChannelCount<Sample>(effect.wrapper);
    if (channels > CMorvaSamples::kSlotCount) channels = CMorvaSamples::kSlotCount;
    effect.StartBlock();
    if (frames <= 0) return;

    if (channels == 2 && inputs && outputs && inputs[0] && inputs[1] && outputs[0] && outputs[1]) {
        if constexpr (std::is_same_v<Sample, double>) {
            effect.OnStereoFrames(inputs[0], inputs[1], outputs[0], outputs[1], frames);
        } else {
            // The effect runs on doubles: each run converted in, and back out.
            double left[kRunFrames], right[kRunFrames];
            for (std::int32_t at = 0; at < frames; at += kRunFrames) {
                const std::int32_t run = std::min(kRunFrames, frames - at);
                Widen(inputs[0] + at, left, run);
                Widen(inputs[1] + at, right, run);
                effect.OnStereoFrames(left, right, left, right, run);
                Narrow(left, outputs[0] + at, run);
                Narrow(right, outputs[1] + at, run);
            }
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

/*
 * Builds the stereo test signal, renders it through the VST 2.4 or the VST 3 plug-in in chosen
 * block sizes, and measures how far two renders differ. The templates are defined here and
 * instantiated at the end for float and double only, so other sample types will not link. Each
 * render writes into a caller-sized output at the same frame positions it reads from the input.
 */
#include "tests/vst3/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLowTone = 440, kHighTone = 3000;
constexpr double kLowLevel = 0.5, kHighLevel = 0.25;
constexpr double kSoundingShare = 0.6;  // of the signal; silence after
constexpr std::size_t kVstBlock = 512;

}  // namespace

template <class Sample>
Stereo<Sample> TestSignal(double sampleRate, double seconds) {
    Stereo<Sample> signal(static_cast<std::size_t>(sampleRate * seconds));
    // At 48000 Hz for 1 s: 48000 frames, of which the first 28800 carry the tones and the
    // remaining 19200 keep the zero the vectors start with.
    const auto sounding = static_cast<std::size_t>(static_cast<double>(signal.frames()) * kSoundingShare);
    for (std::size_t i = 0; i < sounding; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        signal.left[i] = static_cast<Sample>(kLowLevel * std::sin(2 * M_PI * kLowTone * t));
        signal.right[i] = static_cast<Sample>(kHighLevel * std::sin(2 * M_PI * kHighTone * t));
    }
    return signal;
}

template <class Sample>
void RenderVst(HostedPlugin& plugin, const Stereo<Sample>& input, Stereo<Sample>& output, std::size_t from,
               std::size_t to) {
    // Copied because the plug-in's process takes non-const pointers. Blocks are kVstBlock long
    // with a shorter last one: from 0 to 1100 gives 512, 512, 76.
    std::vector<Sample> left(input.left.begin(), input.left.end()), right(input.right.begin(), input.right.end());
    for (std::size_t at = from; at < to; at += kVstBlock) {
        const auto frames = static_cast<VstInt32>(std::min(kVstBlock, to - at));
        Sample* in[] = {left.data() + at, right.data() + at};
        Sample* out[] = {output.left.data() + at, output.right.data() + at};
        // Chosen at compile time by sample size: float goes through process, double through
        // processDouble.
        if constexpr (sizeof(Sample) == sizeof(float))
            plugin.process(in, out, frames);
        else
            plugin.processDouble(in, out, frames);
    }
}

template <class Sample>
void RenderVst3(Vst3Plugin& plugin, const Stereo<Sample>& input, Stereo<Sample>& output, std::size_t from,
                std::size_t to, const std::vector<std::int32_t>& blocks) {
    std::size_t next = 0;
    bool inPlace = false;
    // blocks must not be empty. A 0 entry makes a zero-frame call that leaves at where it is.
    // inPlace flips on every call, so with blocks {64, 0} the zero-frame calls are all the
    // in-place ones.
    for (std::size_t at = from; at < to; next = (next + 1) % blocks.size(), inPlace = !inPlace) {
        const auto frames = static_cast<std::int32_t>(std::min<std::size_t>(blocks[next], to - at));
        Sample* out[] = {output.left.data() + at, output.right.data() + at};
        Sample* in[] = {const_cast<Sample*>(input.left.data() + at), const_cast<Sample*>(input.right.data() + at)};
        // In place: the input is first copied into output, and output is passed as both sides.
        if (inPlace) {
            std::copy_n(in[0], frames, out[0]);
            std::copy_n(in[1], frames, out[1]);
        }
        // On failure ASSERT_EQ returns from this function, leaving the later frames of output
        // unrendered.
        ASSERT_EQ(plugin.process(inPlace ? out : in, out, frames), Steinberg::kResultOk) << "at frame " << at;
        at += static_cast<std::size_t>(frames);
    }
}

template <class Sample>
double LargestDifference(const Stereo<Sample>& a, const Stereo<Sample>& b, std::size_t from) {
    double largest = 0;
    // Compares only frames both signals hold from `from` on, in double. If `from` is past the
    // shorter one, the result is 0.
    for (std::size_t i = from; i < std::min(a.frames(), b.frames()); ++i) {
        largest = std::max(largest, std::fabs(static_cast<double>(a.left[i]) - b.left[i]));
        largest = std::max(largest, std::fabs(static_cast<double>(a.right[i]) - b.right[i]));
    }
    return largest;
}

#define SPINDREL_AUDIO_FOR(Sample)                                                                                    \
    template Stereo<Sample> TestSignal<Sample>(double, double);                                                       \
    template void RenderVst<Sample>(HostedPlugin&, const Stereo<Sample>&, Stereo<Sample>&, std::size_t, std::size_t); \
    template void RenderVst3<Sample>(Vst3Plugin&, const Stereo<Sample>&, Stereo<Sample>&, std::size_t, std::size_t,   \
                                     const std::vector<std::int32_t>&);                                               \
    template double LargestDifference<Sample>(const Stereo<Sample>&, const Stereo<Sample>&, std::size_t);
SPINDREL_AUDIO_FOR(float)
SPINDREL_AUDIO_FOR(double)

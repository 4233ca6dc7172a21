// Stereo audio for the sound tests: a test signal, renders through either
// binary in chosen block sizes, and the largest difference between two.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/host/HostedPlugin.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/Vst3Plugin.h"

template <class Sample>
struct Stereo {
    std::vector<Sample> left, right;
    explicit Stereo(std::size_t frames = 0) : left(frames), right(frames) {}
    std::size_t frames() const { return left.size(); }
};

// Two tones for the first part, silence after it (so the gate closes), the
// same at every rate in seconds.
template <class Sample>
Stereo<Sample> TestSignal(double sampleRate, double seconds);

// Frames [from, to) of `input` through the VST 2.4 instance into `output`,
// in blocks of the instance's usual size.
template <class Sample>
void RenderVst(HostedPlugin& plugin, const Stereo<Sample>& input, Stereo<Sample>& output, std::size_t from,
               std::size_t to);

// Frames [from, to) through the VST 3 plug-in in the sample size it was set
// up for, block sizes taken from `blocks` in turn (0 included); every other
// block in place. `output` must hold as many frames as `input`.
template <class Sample>
void RenderVst3(Vst3Plugin& plugin, const Stereo<Sample>& input, Stereo<Sample>& output, std::size_t from,
                std::size_t to, const std::vector<std::int32_t>& blocks);

template <class Sample>
double LargestDifference(const Stereo<Sample>& a, const Stereo<Sample>& b, std::size_t from = 0);

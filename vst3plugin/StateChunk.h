// The component state is the VST 2.4 plug-in's chunk, byte for byte, so a
// preset moves between the formats: 65 little-endian 32-bit floats, the
// marker -1000 first, then the values of sliders 1 to 64.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "effect/Sliders.h"
#include "vst3/FUnknown.h"

constexpr std::size_t kChunkWords = 65;
constexpr std::size_t kChunkBytes = kChunkWords * sizeof(float);
using StateChunk = std::array<unsigned char, kChunkBytes>;

// Reads one chunk from the stream's current position, taking short reads
// until the stream ends. True only when a whole chunk with the marker came.
bool ReadChunk(Steinberg::IBStream* stream, StateChunk& chunk);
// Writes every byte, taking short writes; false when the stream stops taking them.
bool WriteAll(Steinberg::IBStream* stream, const void* data, std::uint32_t bytes);
// The value the chunk holds for a slider.
double SavedValue(const StateChunk& chunk, SliderNumber slider);

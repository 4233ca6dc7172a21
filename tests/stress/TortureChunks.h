// The state chunk as the torture program sees it: its layout, the chunks its
// user-interface thread restores (valid ones and damaged ones), and what a
// later save must hold after those restores.
#pragma once

#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "effect/Sliders.h"

namespace torture {

constexpr std::size_t kChunkWords = 65;
constexpr std::size_t kChunkBytes = kChunkWords * sizeof(float);
constexpr float kChunkMarker = -1000.0f;

using Chunk = std::vector<char>;

// Ways a host or a damaged project file hands over bytes that are not a
// whole, sound chunk.
enum class Damage { WrongMarker, Short, OddSize, NonFiniteWords };
constexpr Damage kDamages[] = {Damage::WrongMarker, Damage::Short, Damage::OddSize, Damage::NonFiniteWords};

// 260 bytes: the marker, the defined sliders (effect/Sliders.h; slider n is
// word n) on their grid within range, the other words any finite number.
Chunk ValidChunk(std::mt19937& random);
Chunk DamagedChunk(Damage damage, std::mt19937& random);

// The chunk's little-endian floats; a trailing partial word is dropped.
std::vector<float> WordsOf(const void* bytes, std::size_t size);

// The words of a save that no parameter reports: the sliders the effect does
// not define. Only a restore sets them, so a save must hold exactly what the
// restores so far left there (0 before any).
class UndefinedWords {
public:
    // As the plug-in reads a chunk: nothing without the exact marker, else
    // each word the bytes cover, damaged (non-finite) words excepted.
    void Restored(const Chunk& chunk);
    // Empty when the saved words agree, else the first that does not.
    std::string Mismatch(const std::vector<float>& saved) const;

private:
    std::array<float, kChunkWords> expected_{};
};

using ParameterValues = std::array<float, kDefinedSliders>;

// Empty when `saved` (a save's bytes) is well formed and agrees with the
// parameters the host read right after it (by parameter index) and with
// `undefined`; else what is wrong.
std::string CheckSavedChunk(const Chunk& saved, const ParameterValues& parameters, const UndefinedWords& undefined);

}  // namespace torture

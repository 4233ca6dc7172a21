/*
 * Builds the chunks the torture run restores and checks the chunks it saves, treating each chunk
 * as float words copied in and out with memcpy. ValidChunk writes the marker, random finite words,
 * and each slider on its step grid. DamagedChunk starts from a valid chunk or random bytes and
 * spoils it in one of four ways. UndefinedWords records what restores left in the words no slider
 * uses, and Mismatch compares a save against that record. CheckSavedChunk checks size, marker,
 * finiteness and sliders against getParameter, then hands the remaining words to Mismatch.
 */
#include "tests/stress/TortureChunks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

namespace torture {

namespace {

// What the other sliders hold in a valid chunk: no range applies to them, so
// any finite number does; these stay readable in a failure message.
constexpr float kUndefinedSpan = 1000.0f;
// How many of a damaged chunk's words lose their number, one in this many.
constexpr unsigned kNonFiniteShare = 4;
// The largest odd-sized chunk: up to twice a real one.
constexpr std::size_t kMostOddBytes = 2 * kChunkBytes;
// A slider goes through a double and a float on its way to getParameter;
// the two roundings together stay within a few units of the last place.
constexpr double kRelativeTolerance = 4 * FLT_EPSILON;

// A linear scan that is true when any slider's number equals the word index.
bool IsDefinedWord(std::size_t word) {
    return std::any_of(std::begin(kSliders), std::end(kSliders), [word](const SliderDefinition& slider) {
        return static_cast<std::size_t>(slider.number) == word;
    });
}

Chunk BytesOf(const std::vector<float>& words) {
    Chunk chunk(words.size() * sizeof(float));
    std::memcpy(chunk.data(), words.data(), chunk.size());
    return chunk;
}

Chunk RandomBytesWithMarker(std::size_t size, std::mt19937& random) {
    Chunk chunk(size);
    for (char& byte : chunk) byte = static_cast<char>(random());
    // Sizes smaller than the marker stay wholly random.
    if (size >= sizeof kChunkMarker) std::memcpy(chunk.data(), &kChunkMarker, sizeof kChunkMarker);
    return chunk;
}

std::string Number(double value) {
    char text[32];
    // Nine significant digits round-trip any float, so two different values never print alike.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

}  // namespace

Chunk ValidChunk(std::mt19937& random) {
    std::uniform_real_distribution<float> undefined(-kUndefinedSpan, kUndefinedSpan);
    std::vector<float> words(kChunkWords);
    words[0] = kChunkMarker;
    // Word 0 keeps the marker; the slider loop below overwrites the defined words.
    for (std::size_t word = 1; word < kChunkWords; ++word) words[word] = undefined(random);
    for (const SliderDefinition& slider : kSliders) {
        // For example, minimum 0, maximum 1 and step 0.25 give 4 steps, so one of 0, 0.25, 0.5,
        // 0.75 or 1 is picked. lround absorbs an inexact division.
        const auto steps = static_cast<unsigned>(std::lround((slider.maximum - slider.minimum) / slider.step));
        words[slider.number] = static_cast<float>(
            slider.minimum + slider.step * std::uniform_int_distribution<unsigned>(0, steps)(random));
    }
    return BytesOf(words);
}

Chunk DamagedChunk(Damage damage, std::mt19937& random) {
    switch (damage) {
        case Damage::WrongMarker: {
            // Near misses too: one unit off, the sign lost, not a number.
            const float wrongMarkers[] = {std::nextafter(kChunkMarker, 0.0f), -kChunkMarker, 0.0f,
                                          std::numeric_limits<float>::quiet_NaN()};
            Chunk chunk = ValidChunk(random);
            const float marker = wrongMarkers[random() % std::size(wrongMarkers)];
            // Only the marker is spoiled; every other word stays valid.
            std::memcpy(chunk.data(), &marker, sizeof marker);
            return chunk;
        }
        case Damage::Short: {
            // A project file cut off anywhere.
            Chunk chunk = ValidChunk(random);
            // The new size runs from 0 to one byte less than a full chunk, so it may be empty.
            chunk.resize(random() % kChunkBytes);
            return chunk;
        }
        case Damage::OddSize: {
            std::size_t size = 1 + random() % kMostOddBytes;
            // This makes the size never a whole number of words; for example, 8 becomes 9.
            if (size % sizeof(float) == 0) ++size;
            return RandomBytesWithMarker(size, random);
        }
        case Damage::NonFiniteWords: {
            const float infinity = std::numeric_limits<float>::infinity();
            const float nonFinite[] = {std::numeric_limits<float>::quiet_NaN(),
                                       std::numeric_limits<float>::signaling_NaN(), infinity, -infinity};
            std::vector<float> words = WordsOf(ValidChunk(random).data(), kChunkBytes);
            // Word 0 keeps the marker; about one in four of the other words turns non-finite.
            for (std::size_t word = 1; word < kChunkWords; ++word)
                if (random() % kNonFiniteShare == 0) words[word] = nonFinite[random() % std::size(nonFinite)];
            return BytesOf(words);
        }
    }
    // Reached only for a Damage value the switch does not name, and yields an empty chunk.
    return {};
}

std::vector<float> WordsOf(const void* bytes, std::size_t size) {
    // Trailing bytes that do not fill a float are dropped; for example, 9 bytes give 2 words.
    std::vector<float> words(size / sizeof(float));
    if (!words.empty()) std::memcpy(words.data(), bytes, words.size() * sizeof(float));
    return words;
}

void UndefinedWords::Restored(const Chunk& chunk) {
    const std::vector<float> words = WordsOf(chunk.data(), chunk.size());
    // A chunk without the marker, or too short to hold it, leaves every expectation as it was.
    if (words.empty() || words[0] != kChunkMarker) return;
    const std::size_t covered = std::min(words.size(), kChunkWords);
    for (std::size_t word = 1; word < covered; ++word)
        if (!IsDefinedWord(word) && std::isfinite(words[word])) expected_[word] = words[word];
}

std::string UndefinedWords::Mismatch(const std::vector<float>& saved) const {
    for (std::size_t word = 1; word < kChunkWords && word < saved.size(); ++word) {
        // The comparison is exact, so a NaN in the save always fails it.
        if (IsDefinedWord(word) || saved[word] == expected_[word]) continue;
        return "word " + std::to_string(word) + " is " + Number(saved[word]) + " but the restores left " +
               Number(expected_[word]) + " there";
    }
    return {};
}

std::string CheckSavedChunk(const Chunk& saved, const ParameterValues& parameters, const UndefinedWords& undefined) {
    // Checking the size first keeps the word indexing below in range.
    if (saved.size() != kChunkBytes) return "the save gave " + std::to_string(saved.size()) + " bytes, not 260";
    const std::vector<float> words = WordsOf(saved.data(), saved.size());
    if (words[0] != kChunkMarker) return "word 0 is " + Number(words[0]) + ", not the marker -1000";
    for (std::size_t word = 1; word < kChunkWords; ++word)
        if (!std::isfinite(words[word])) return "word " + std::to_string(word) + " is " + Number(words[word]);
    for (const SliderDefinition& slider : kSliders) {
        const double word = words[slider.number];
        const double span = slider.maximum - slider.minimum;
        // Maps the normalised value back to the slider's range: for example, minimum 20, maximum
        // 100 and 0.5 give 60.
        const double reported =
            slider.minimum + static_cast<double>(parameters[static_cast<std::size_t>(slider.parameter)]) * span;
        // The absolute part covers a normalised value too small for a float.
        const double tolerance = kRelativeTolerance * std::max(std::fabs(word), std::fabs(reported)) + span * FLT_MIN;
        // For a word of 60, the tolerance is about 4 × 1.19e-7 × 60, roughly 2.9e-5.
        if (std::fabs(word - reported) > tolerance)
            return "word " + std::to_string(slider.number) + " is " + Number(word) + " but getParameter(" +
                   std::to_string(slider.parameter) + ") right after reports " + Number(reported);
    }
    // An empty string means every check held.
    return undefined.Mismatch(words);
}

}  // namespace torture

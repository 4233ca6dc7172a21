/*
 * Turns the user's wishes and the input file's format into a libsndfile format number for the
 * output file. The container is looked up by name in a table built once from the built-in
 * spellings plus libsndfile's own major-format list. The sample type then comes from --bits, from
 * the input, or from a fallback list, each candidate tried with sf_format_check on a stereo file
 * at the wished sample rate. The remaining functions turn format numbers and libsndfile messages
 * into text for the user.
 */
#include "tools/spindrel/AudioFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "tools/spindrel/ToolError.h"

namespace {

// A format number ORs three fields; these masks pull out the container, the sample type or codec,
// and the byte order.
constexpr int kContainerMask = SF_FORMAT_TYPEMASK;
constexpr int kSampleMask = SF_FORMAT_SUBMASK;
constexpr int kEndianMask = SF_FORMAT_ENDMASK;

struct Container {
    std::string name;
    int format;  // the container, with its codec for the lossy ones
};

// The usual spellings first; libsndfile's own list adds the rarer containers.
const Container kWellKnown[] = {
    {"wav", SF_FORMAT_WAV},
    {"wave", SF_FORMAT_WAV},
    {"aiff", SF_FORMAT_AIFF},
    {"aif", SF_FORMAT_AIFF},
    {"aifc", SF_FORMAT_AIFF},
    {"flac", SF_FORMAT_FLAC},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
    {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    {"au", SF_FORMAT_AU},
    {"snd", SF_FORMAT_AU},
    {"caf", SF_FORMAT_CAF},
    {"w64", SF_FORMAT_W64},
    {"rf64", SF_FORMAT_RF64},
};

// What --bits names, in order of preference where two would do.
struct Bits {
    const char* name;
    const char* said;
    std::vector<int> sampleTypes;
};
const Bits kBits[] = {
    {"8", "8-bit", {SF_FORMAT_PCM_S8, SF_FORMAT_PCM_U8}},
    {"16", "16-bit", {SF_FORMAT_PCM_16}},
    {"24", "24-bit", {SF_FORMAT_PCM_24}},
    {"32", "32-bit", {SF_FORMAT_PCM_32}},
    {"32f", "32-bit float", {SF_FORMAT_FLOAT}},
    {"64f", "64-bit float", {SF_FORMAT_DOUBLE}},
};

// Where IN's sample type won't fit: the closest, then the common ones.
const int kFallbackSampleTypes[] = {SF_FORMAT_PCM_16, SF_FORMAT_FLOAT,  SF_FORMAT_PCM_24, SF_FORMAT_PCM_32,
                                    SF_FORMAT_PCM_U8, SF_FORMAT_PCM_S8, SF_FORMAT_VORBIS, SF_FORMAT_MPEG_LAYER_III};

// Asks libsndfile whether it would accept exactly this format for a two-channel file at this rate,
// without creating anything; two channels because AudioWriter always writes stereo.
bool Writable(int format, int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = format;
    return sf_format_check(&info) != 0;
}

bool IsFloat(int sampleType) { return sampleType == SF_FORMAT_FLOAT || sampleType == SF_FORMAT_DOUBLE; }

std::string Lower(std::string text) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Whether libsndfile writes stereo of some common sample type in it.
bool WritesStereo(int container) {
    constexpr int kCommonRate = 44100;
    // Checked at 44100 Hz because the real rate is not known when the container table is built.
    return std::any_of(std::begin(kFallbackSampleTypes), std::end(kFallbackSampleTypes),
                       [&](int sampleType) { return Writable(container | sampleType, kCommonRate); });
}

// Ours, then every container libsndfile writes that we don't name already.
const std::vector<Container>& Containers() {
    // The lambda runs once, inside a static initialiser on the first call; later calls reuse the
    // finished list.
    static const std::vector<Container> containers = [] {
        std::vector<Container> all(std::begin(kWellKnown), std::end(kWellKnown));
        int count = 0;
        // With a null file sf_command queries the library itself; count stays 0 if the query
        // fails, leaving only the built-in spellings.
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
        for (int i = 0; i < count; ++i) {
            SF_FORMAT_INFO info{};
            info.format = i;
            // Entries libsndfile cannot describe, or that have no extension, give no name to look
            // up, so they are skipped.
            if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info) != 0 || !info.extension) continue;
            const std::string name = Lower(info.extension);
            const bool named = std::any_of(all.begin(), all.end(), [&](const Container& c) { return c.name == name; });
            // Built-in spellings win: an extension already in the table is not added again, and a
            // container libsndfile cannot write as stereo is left out.
            if (!named && WritesStereo(info.format)) all.push_back({name, info.format});
        }
        return all;
    }();
    return containers;
}

const Container* FindContainer(const std::string& name) {
    // Matching is case-insensitive, so "FLAC" and an extension such as ".WAV" both find their
    // entry.
    const std::string wanted = Lower(name);
    for (const Container& container : Containers())
        if (container.name == wanted) return &container;
    return nullptr;
}

// SFC_GET_FORMAT_INFO names a container or a sample type alone.
std::string Name(int format) {
    SF_FORMAT_INFO info{};
    info.format = format;
    // When libsndfile has no name for the number, messages still show it, as "format N".
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name)
        return "format " + std::to_string(format);
    return info.name;
}

int WithBits(const FormatWish& wish, int container) {
    // Lowered first, so "32F" matches "32f".
    const auto bits =
        std::find_if(std::begin(kBits), std::end(kBits), [&](const Bits& b) { return Lower(wish.bits) == b.name; });
    if (bits == std::end(kBits)) throw UsageError("--bits wants 8, 16, 24, 32, 32f or 64f, not '" + wish.bits + "'");
    // Candidates are tried in the listed order, so 8-bit tries signed before unsigned and a
    // container that takes only one of them still gets 8-bit.
    for (const int sampleType : bits->sampleTypes)
        if (Writable(container | sampleType, wish.sampleRate)) return container | sampleType;
    throw UsageError(Name(container) + " files cannot hold " + bits->said + " samples (--bits " + wish.bits + ")");
}

bool IsPlainSamples(int sampleType) {
    switch (sampleType) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE: return true;
        default: return false;
    }
}

// IN's sample type where the container takes it, else the nearest it takes.
// A codec (MP3, ADPCM) stays only in IN's own container: libsndfile passes
// some pairings, such as MP3 inside WAV, that it then cannot write.
int WithInputSampleType(const FormatWish& wish, int container) {
    const int inputType = wish.inputFormat & kSampleMask;
    const bool sameContainer = container == (wish.inputFormat & kContainerMask);
    // IN's byte order is kept only when the container is unchanged; a different container starts
    // from its own default order.
    const int endian = sameContainer ? (wish.inputFormat & kEndianMask) : 0;
    std::vector<int> candidates;
    // A codec sample type such as MP3 is a candidate only in IN's own container; plain PCM or
    // float is tried in any container.
    if (sameContainer || IsPlainSamples(inputType)) candidates.push_back(inputType);
    // Float input tries 24-bit before the fallback list's 16-bit, so float WAV going to a
    // container that refuses float lands on 24-bit where that is writable.
    if (IsFloat(inputType)) candidates.push_back(SF_FORMAT_PCM_24);
    candidates.insert(candidates.end(), std::begin(kFallbackSampleTypes), std::end(kFallbackSampleTypes));
    for (const int sampleType : candidates) {
        // Each candidate is tried with IN's byte order first and then without, so a container that
        // refuses that order can still take the sample type.
        if (Writable(container | sampleType | endian, wish.sampleRate)) return container | sampleType | endian;
        if (Writable(container | sampleType, wish.sampleRate)) return container | sampleType;
    }
    // 0 tells the caller that no candidate fits.
    return 0;
}

}  // namespace

FormatChoice ChooseOutputFormat(const FormatWish& wish) {
    int container = 0;  // with its codec for a lossy one
    std::string why;
    // extension() keeps the dot: "out.flac" gives ".flac", trimmed to "flac"; a path without an
    // extension gives an empty string.
    std::string extension = std::filesystem::path(wish.outputPath).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    // --format outranks OUT's extension, so "--format wav" with out.flac writes WAV.
    if (!wish.container.empty()) {
        const Container* named = FindContainer(wish.container);
        if (!named)
            throw UsageError("--format " + wish.container + " is not a format spindrel writes (" + ContainerNames() +
                             ")");
        container = named->format;
        why = "as --format says";
    } else if (!extension.empty()) {
        const Container* named = FindContainer(extension);
        if (!named)
            throw UsageError("OUT ends in ." + extension + ", not a format spindrel writes; name it after one, or " +
                             "give --format (" + ContainerNames() + ")");
        container = named->format;
        why = "by OUT's extension";
    } else {
        // Masking keeps only IN's container, so the sample type and byte order are chosen afresh
        // below.
        container = wish.inputFormat & kContainerMask;
        why = "as IN";
    }

    // Only the lossy table entries carry a codec in the sample field; a container taken from IN or
    // from libsndfile's major-format list has none.
    const bool codecFixed = (container & kSampleMask) != 0;
    if (codecFixed) {
        if (!wish.bits.empty())
            throw UsageError("--bits does not apply to " + Name(container & kContainerMask) + " with " +
                             Name(container & kSampleMask) + ", a lossy codec");
        // The codec is fixed, so the sample rate is the only thing left to check.
        if (!Writable(container, wish.sampleRate))
            throw UsageError("libsndfile cannot write " + FormatName(container) + " at " +
                             std::to_string(wish.sampleRate) + " Hz");
        return {container, why};
    }
    if (!wish.bits.empty()) return {WithBits(wish, container), why};
    if (const int format = WithInputSampleType(wish, container)) return {format, why};
    // Only a container taken from IN falls back, to float WAV; a container the user named by
    // --format or extension fails instead.
    if (why == "as IN") return {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "as WAV: libsndfile cannot write IN's format"};
    throw UsageError("libsndfile cannot write stereo " + Name(container) + " at " + std::to_string(wish.sampleRate) +
                     " Hz");
}

std::string FormatName(int format) { return Name(format & kContainerMask) + ", " + Name(format & kSampleMask); }

std::string ContainerNames() {
    // One name for each well-known container; --format takes the others too.
    std::string names;
    int last = 0;
    // Spellings of one container sit together in the table, so skipping an entry whose format
    // matches the previous one shows "wav, wave" as "wav", giving "wav, aiff, flac, ogg, opus,
    // mp3, au, caf, w64, rf64, ...".
    for (const Container& container : kWellKnown) {
        if (container.format == last) continue;
        last = container.format;
        names += container.name + ", ";
    }
    return names + "...";
}

std::string SndfileReason(const char* message) {
    const std::string reason = message ? message : "";
    const std::string prefix = "Error : ";
    // Only a message that starts exactly with "Error : " loses it; a null message gives an empty
    // reason.
    return reason.compare(0, prefix.size(), prefix) == 0 ? reason.substr(prefix.size()) : reason;
}

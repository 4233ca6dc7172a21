// The output file's format, as libsndfile numbers formats (container |
// sample type | byte order): picked by OUT's file extension, by --format and
// --bits, or kept from IN; and readable names for them.
#pragma once

#include <string>

struct FormatWish {
    std::string outputPath;
    int inputFormat = 0;
    int sampleRate = 0;
    std::string container;  // --format: a file extension such as "flac"; empty when not given
    std::string bits;       // --bits: 8, 16, 24, 32, 32f or 64f; empty when not given
};

struct FormatChoice {
    int format = 0;
    std::string why;  // "by OUT's extension", "as given", "as IN"
};

// The container comes from --format, else from OUT's extension, else (OUT has
// none) from IN. The sample type comes from --bits, else IN's when the
// container takes it, else the nearest the container takes; lossy
// containers have their codec. Fails with a UsageError for an extension or
// name libsndfile does not write, or a combination it cannot.
FormatChoice ChooseOutputFormat(const FormatWish& wish);

// "FLAC (Free Lossless Audio Codec), Signed 24 bit PCM".
std::string FormatName(int format);
// "wav, aiff, flac, ...": the usual names --format takes (and extensions OUT
// may have), for messages.
std::string ContainerNames();
// libsndfile's message without the "Error : " some of them start with: ours
// say what failed already.
std::string SndfileReason(const char* message);

#include "tools/spindrel/AudioReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "tools/spindrel/AudioFormat.h"
#include "tools/spindrel/ToolError.h"

namespace {

constexpr int kLogBytes = 16384;

// libsndfile trims a data chunk that runs past the end of the file to what
// is there, and says so in its log: "data : 176400 (should be 99956)" for WAV,
// "SSND : ..." for AIFF. The frames the header promised follow from the two
// sizes; `frames` when the log tells nothing of the kind.
std::int64_t FramesBeforeTrimming(SNDFILE* file, std::int64_t frames) {
    std::string log(kLogBytes, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), kLogBytes);
    std::istringstream lines(log.c_str());
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        if (line.compare(start, 4, "data") != 0 && line.compare(start, 4, "SSND") != 0) continue;
        long long claimed = 0, present = 0;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos ||
            std::sscanf(line.c_str() + colon + 1, " %lld (should be %lld)", &claimed, &present) != 2)
            continue;
        if (claimed > present && present > 0)
            return static_cast<std::int64_t>(static_cast<double>(frames) * claimed / present);
    }
    return frames;
}

}  // namespace

AudioReader::AudioReader(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) throw ToolError("no such file: " + path);
    if (std::filesystem::is_directory(path, error)) throw ToolError(path + " is a folder, not an audio file");
    file_ = sf_open(path.c_str(), SFM_READ, &info_);
    if (!file_) throw ToolError("cannot read " + path + ": " + SndfileReason(sf_strerror(nullptr)));
    if (info_.channels < 1 || info_.samplerate < 1) {
        sf_close(file_);
        throw ToolError("cannot read " + path + ": no channels or no sample rate");
    }
    // An MP3's length is an estimate from its bit rate, not a promise.
    const bool estimated = (info_.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    headerFrames_ = estimated ? 0 : FramesBeforeTrimming(file_, info_.frames);
}

AudioReader::~AudioReader() { sf_close(file_); }

int AudioReader::read(float* left, float* right, int frames) {
    const int channels = info_.channels;
    interleaved_.resize(static_cast<std::size_t>(frames) * channels);
    const sf_count_t got = sf_readf_float(file_, interleaved_.data(), frames);
    if (got < frames && error_.empty() && sf_error(file_) != SF_ERR_NO_ERROR)
        error_ = SndfileReason(sf_strerror(file_));
    const int second = channels > 1 ? 1 : 0;
    for (sf_count_t i = 0; i < got; ++i) {
        left[i] = interleaved_[i * channels];
        right[i] = interleaved_[i * channels + second];
        peak_ = std::max({peak_, std::fabs(left[i]), std::fabs(right[i])});
    }
    read_ += std::max<sf_count_t>(got, 0);
    return static_cast<int>(std::max<sf_count_t>(got, 0));
}

std::int64_t AudioReader::promisedFrames() const { return std::max(headerFrames_, read_); }

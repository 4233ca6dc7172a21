#include "tools/spindrel/AudioReader.h"

#include <filesystem>

#include "tools/spindrel/ToolError.h"

AudioReader::AudioReader(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) throw ToolError("no such file: " + path);
    if (std::filesystem::is_directory(path, error)) throw ToolError(path + " is a folder, not an audio file");
    file_ = sf_open(path.c_str(), SFM_READ, &info_);
    if (!file_) throw ToolError("cannot read " + path + ": " + sf_strerror(nullptr));
    if (info_.channels < 1 || info_.samplerate < 1) {
        sf_close(file_);
        throw ToolError("cannot read " + path + ": no channels or no sample rate");
    }
}

AudioReader::~AudioReader() { sf_close(file_); }

int AudioReader::read(float* left, float* right, int frames) {
    const int channels = info_.channels;
    interleaved_.resize(static_cast<std::size_t>(frames) * channels);
    const sf_count_t got = sf_readf_float(file_, interleaved_.data(), frames);
    const int second = channels > 1 ? 1 : 0;
    for (sf_count_t i = 0; i < got; ++i) {
        left[i] = interleaved_[i * channels];
        right[i] = interleaved_[i * channels + second];
    }
    return static_cast<int>(got);
}

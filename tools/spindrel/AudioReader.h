// An audio file of any format libsndfile reads, delivered as stereo blocks: a
// mono file feeds both channels, a file with more channels its first two.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

class AudioReader {
public:
    // Fails with a ToolError when the file is missing or unreadable.
    explicit AudioReader(const std::string& path);
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    int sampleRate() const { return info_.samplerate; }
    int channels() const { return info_.channels; }
    int format() const { return info_.format; }
    // As the file's header says.
    std::int64_t frames() const { return info_.frames; }

    // Up to `frames` frames into left and right; answers how many, 0 at the end.
    int read(float* left, float* right, int frames);

private:
    SNDFILE* file_ = nullptr;
    SF_INFO info_{};
    std::vector<float> interleaved_;
};

// An audio file of any format libsndfile reads, delivered as stereo blocks: a
// mono file feeds both channels, a file with more channels its first two.
// It notes what a user should hear about: samples beyond full scale, and a
// file that holds less than its header promises.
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
    // The frames there are to read, as far as libsndfile can tell.
    std::int64_t frames() const { return info_.frames; }

    // Up to `frames` frames into left and right; answers how many, 0 at the
    // end (or at a read error, which error() then tells).
    int read(float* left, float* right, int frames);

    // The largest magnitude read so far, over the two channels used.
    float peak() const { return peak_; }
    // The frames the file's header promises; more than frames() when the
    // file was cut short. Known once reading has ended.
    std::int64_t promisedFrames() const;
    // Why reading stopped early (a damaged stream), or empty.
    const std::string& error() const { return error_; }

private:
    SNDFILE* file_ = nullptr;
    SF_INFO info_{};
    std::vector<float> interleaved_;
    float peak_ = 0;
    std::int64_t read_ = 0;
    std::int64_t headerFrames_ = 0;  // as the header says; 0 when it says nothing to rely on
    std::string error_;
};

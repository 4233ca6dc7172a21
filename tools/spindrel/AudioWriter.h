// Where rendered stereo audio goes, and the one place it usually goes: an
// audio file written through libsndfile.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

// Takes rendered stereo audio a block at a time.
class StereoSink {
public:
    virtual ~StereoSink() = default;
    virtual void write(const float* left, const float* right, int frames) = 0;
};

// Integer formats clip rather than wrap. close() reports a failed write; the
// destructor only tidies up.
class AudioWriter : public StereoSink {
public:
    // Fails with a ToolError when the file cannot be created in that format.
    // Messages name the file `shownAs` (the destination of a temporary file).
    AudioWriter(const std::string& path, int sampleRate, int format, const std::string& shownAs = "");
    ~AudioWriter() override;
    AudioWriter(const AudioWriter&) = delete;
    AudioWriter& operator=(const AudioWriter&) = delete;

    void write(const float* left, const float* right, int frames) override;
    void close();

    // Samples written at full scale or beyond: the plug-in clips its output
    // to ±1, so these are where the sound was cut off.
    std::int64_t clippedSamples() const { return clipped_; }

private:
    std::string shownAs_;
    SNDFILE* file_ = nullptr;
    std::vector<float> interleaved_;
    std::int64_t clipped_ = 0;
};

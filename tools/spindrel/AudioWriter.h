// A stereo audio file written through libsndfile. Integer formats clip rather
// than wrap. close() reports a failed write; the destructor only tidies up.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

#include "tools/spindrel/StereoSink.h"

class AudioWriter : public StereoSink {
public:
    // Fails with a ToolError when the file cannot be created in that format.
    AudioWriter(const std::string& path, int sampleRate, int format);
    ~AudioWriter() override;
    AudioWriter(const AudioWriter&) = delete;
    AudioWriter& operator=(const AudioWriter&) = delete;

    void write(const float* left, const float* right, int frames) override;
    void close();

private:
    std::string path_;
    SNDFILE* file_ = nullptr;
    std::vector<float> interleaved_;
};

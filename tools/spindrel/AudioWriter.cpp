/*
 * Writes stereo float blocks to a libsndfile file, interleaving each block into a reused buffer
 * and counting samples at or beyond full scale; close() finishes the file and reports failure,
 * while the destructor closes without reporting.
 */
#include "tools/spindrel/AudioWriter.h"

#include <cmath>

#include "tools/spindrel/AudioFormat.h"
#include "tools/spindrel/ToolError.h"

AudioWriter::AudioWriter(const std::string& path, int sampleRate, int format, const std::string& shownAs)
    : shownAs_(shownAs.empty() ? path : shownAs) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = format;
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file_) throw ToolError("cannot create " + shownAs_ + ": " + SndfileReason(sf_strerror(nullptr)));
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioWriter::~AudioWriter() {
    if (file_) sf_close(file_);
}

void AudioWriter::write(const float* left, const float* right, int frames) {
    interleaved_.resize(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        interleaved_[2 * i] = left[i];
        interleaved_[2 * i + 1] = right[i];
    }
    // Counts samples, not frames: a frame over full scale on both channels adds 2.
    for (const float sample : interleaved_)
        if (std::fabs(sample) >= 1.0f) ++clipped_;
    if (sf_writef_float(file_, interleaved_.data(), frames) != frames)
        throw ToolError("cannot write " + shownAs_ + ": " + SndfileReason(sf_strerror(file_)));
}

void AudioWriter::close() {
    if (!file_) return;
    SNDFILE* const file = file_;
    // file_ is cleared before sf_close, so if close throws the destructor does not close the
    // handle again, and a second close() call does nothing.
    file_ = nullptr;
    if (sf_close(file) != 0) throw ToolError("cannot finish " + shownAs_ + ": " + SndfileReason(sf_strerror(nullptr)));
}

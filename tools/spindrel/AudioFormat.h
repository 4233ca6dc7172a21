// File formats as libsndfile numbers them (major format | sample type | byte
// order): the choice of the output format and readable names.
#pragma once

#include <string>

// The input's major format and sample type for a stereo file at this rate
// when libsndfile can write that, else WAV with 32-bit float samples.
int StereoOutputFormat(int inputFormat, int sampleRate);
// "WAV (Microsoft), Signed 16 bit PCM".
std::string FormatName(int format);

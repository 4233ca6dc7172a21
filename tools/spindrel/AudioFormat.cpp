#include "tools/spindrel/AudioFormat.h"

#include <sndfile.h>

namespace {

bool Writable(int format, int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = format;
    return sf_format_check(&info) != 0;
}

// SFC_GET_FORMAT_INFO names a major format or a sample type alone.
std::string Name(int format) {
    SF_FORMAT_INFO info{};
    info.format = format;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name)
        return "format " + std::to_string(format);
    return info.name;
}

}  // namespace

int StereoOutputFormat(int inputFormat, int sampleRate) {
    const int same = inputFormat & (SF_FORMAT_TYPEMASK | SF_FORMAT_SUBMASK | SF_FORMAT_ENDMASK);
    return Writable(same, sampleRate) ? same : (SF_FORMAT_WAV | SF_FORMAT_FLOAT);
}

std::string FormatName(int format) {
    return Name(format & SF_FORMAT_TYPEMASK) + ", " + Name(format & SF_FORMAT_SUBMASK);
}

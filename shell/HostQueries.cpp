/*
 * Answers the effect runtime's host queries by reading or setting the wrapper and the host's time
 * info. Every function accepts a null wrapper and then returns 0 or 0.0 and changes nothing. Time
 * queries ask getTimeInfo only for the fields they read, and a null answer gives 0.
 */
#include "runtime/HostQueries.h"

#include "shell/VUvAZ.h"

std::int32_t VeSTGetNumInputs(VUvAZ* wrapper) { return wrapper ? wrapper->getAeffect()->numInputs : 0; }

std::int32_t VeSTSetNumInputs(VUvAZ* wrapper, std::int32_t count) {
    if (!wrapper) return 0;
    wrapper->setNumInputs(count);
    return 1;
}

std::int32_t VeSTSetNumOutputs(VUvAZ* wrapper, std::int32_t count) {
    if (!wrapper) return 0;
    wrapper->setNumOutputs(count);
    return 1;
}

std::int32_t VeSTSetUniqueID(VUvAZ* wrapper, std::int32_t id) {
    if (!wrapper) return 0;
    wrapper->setUniqueID(id);
    return 1;
}

float VeSTGetSampleRate(VUvAZ* wrapper) { return wrapper ? wrapper->getSampleRate() : 0.0f; }

std::int32_t VeSTGetBlockSize(VUvAZ* wrapper) { return wrapper ? wrapper->getBlockSize() : 0; }

double VeSTGetTempo(VUvAZ* wrapper) {
    const VstTimeInfo* info = wrapper ? wrapper->getTimeInfo(kVstTempoValid) : nullptr;
    return info ? info->tempo : 0.0;
}

std::int32_t VeSTIsPlaying(VUvAZ* wrapper) {
    const VstTimeInfo* info = wrapper ? wrapper->getTimeInfo(kVstTransportPlaying) : nullptr;
    // Needs both a time info and the playing bit in its flags; asking for the bit is not enough.
    return info && (info->flags & kVstTransportPlaying) ? 1 : 0;
}

std::int32_t VeSTIsRecording(VUvAZ* wrapper) {
    const VstTimeInfo* info = wrapper ? wrapper->getTimeInfo(kVstTransportRecording) : nullptr;
    return info && (info->flags & kVstTransportRecording) ? 1 : 0;
}

double VeSTGetPpqPos(VUvAZ* wrapper) {
    const VstTimeInfo* info = wrapper ? wrapper->getTimeInfo(kVstPpqPosValid) : nullptr;
    return info ? info->ppqPos : 0.0;
}

// Each output is optional: a null pointer skips that field, and 1 still comes back whenever time
// info exists.
std::int32_t VeSTGetTimeSignature(VUvAZ* wrapper, double* tempo, double* numerator, double* denominator) {
    const VstTimeInfo* info = wrapper ? wrapper->getTimeInfo(kVstTempoValid | kVstTimeSigValid) : nullptr;
    if (!info) return 0;
    if (tempo) *tempo = info->tempo;
    if (numerator) *numerator = info->timeSigNumerator;
    if (denominator) *denominator = info->timeSigDenominator;
    return 1;
}

// Only records the delay; the wrapper applies it to the descriptor and tells the host at its next
// editor idle.
std::int32_t VeSTSetInitialDelay(VUvAZ* wrapper, std::int32_t samples) {
    if (!wrapper) return 0;
    wrapper->requestInitialDelay(samples);
    return 1;
}

// Takes one event from the wrapper's MIDI ring into whichever outputs are non-null; with none
// left, every output gets 0 and the result is 0.
std::int32_t VeSTMidiReceive(VUvAZ* wrapper, std::int32_t* deltaFrames, std::int32_t* status, std::int32_t* data1,
                             std::int32_t* data2) {
    if (!wrapper) return 0;
    std::int32_t d = 0, s = 0, a = 0, b = 0;
    const bool got = wrapper->readMidi(d, s, a, b);
    if (deltaFrames) *deltaFrames = d;
    if (status) *status = s;
    if (data1) *data1 = a;
    if (data2) *data2 = b;
    return got ? 1 : 0;
}

// What the effect may ask of its host, through the wrapper. With a null
// wrapper every query answers 0 and does nothing.
#pragma once

#include <cstdint>

class VUvAZ;

std::int32_t VeSTGetNumInputs(VUvAZ* wrapper);
std::int32_t VeSTSetNumInputs(VUvAZ* wrapper, std::int32_t count);
std::int32_t VeSTSetNumOutputs(VUvAZ* wrapper, std::int32_t count);
std::int32_t VeSTSetUniqueID(VUvAZ* wrapper, std::int32_t id);
float VeSTGetSampleRate(VUvAZ* wrapper);
std::int32_t VeSTGetBlockSize(VUvAZ* wrapper);
double VeSTGetTempo(VUvAZ* wrapper);
std::int32_t VeSTIsPlaying(VUvAZ* wrapper);
std::int32_t VeSTIsRecording(VUvAZ* wrapper);
double VeSTGetPpqPos(VUvAZ* wrapper);
// Writes tempo, numerator and denominator into the places that are not null;
// 0 without time information (places untouched).
std::int32_t VeSTGetTimeSignature(VUvAZ* wrapper, double* tempo, double* numerator, double* denominator);
// Asks for a new latency: the descriptor takes it, and the host is told
// (audioMasterIOChanged), at the user-interface thread's next editor idle;
// the same value as now changes nothing.
std::int32_t VeSTSetInitialDelay(VUvAZ* wrapper, std::int32_t samples);
// Asks the open editor to repaint its whole area; false without editor or view.
bool VeSTRedraw(VUvAZ* wrapper);
std::int32_t VeSTMidiReceive(VUvAZ* wrapper, std::int32_t* deltaFrames, std::int32_t* status, std::int32_t* data1,
                             std::int32_t* data2);

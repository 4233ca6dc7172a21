// Audio processing: the setup, the buffers and the call the audio thread
// makes, with the transport context a host may pass along.
#pragma once

#include <cstddef>

#include "vst3/FUnknown.h"

namespace Steinberg {
namespace Vst {

// Only pointers to these appear in ProcessData, so forward declarations are enough.
class IParameterChanges;
class IEventList;

// symbolicSampleSize
constexpr int32 kSample32 = 0;
// kSample64 means the host filled channelBuffers64 rather than channelBuffers32.
constexpr int32 kSample64 = 1;
// processMode
constexpr int32 kRealtime = 0;
constexpr int32 kPrefetch = 1;
constexpr int32 kOffline = 2;

// getTailSamples
constexpr uint32 kNoTail = 0;
// All 32 bits set (4294967295) marks a tail that never ends; kNoTail marks none, and any other
// value is a count of samples.
constexpr uint32 kInfiniteTail = 0xFFFFFFFF;

namespace SpeakerArr {
// Values exchanged through setBusArrangements and getBusArrangement; kEmpty is an arrangement with
// no bits set.
constexpr SpeakerArrangement kEmpty = 0;
constexpr SpeakerArrangement kMono = 0x80000;
constexpr SpeakerArrangement kStereo = 0x3;
}  // namespace SpeakerArr

// Three int32s fill 12 bytes, so sampleRate is padded to 16 to keep its 8-byte alignment, for a
// total of 24 bytes.
struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    SampleRate sampleRate;
};

// numChannels is padded so that silenceFlags sits at 8; both union pointers share offset 16, so
// only the one matching symbolicSampleSize may be read.
struct AudioBusBuffers {
    int32 numChannels;
    // Example: 0x5 has bits 0 and 2 set, so channels 0 and 2 are silent and channel 1 is not.
    uint64 silenceFlags;  // bit n: channel n is silent
    // symbolicSampleSize says which one the host filled.
    union {
        Sample32** channelBuffers32;
        Sample64** channelBuffers64;
    };
};

// Fields are only meaningful when their bit is set in state: for example, state 0x402 means
// playing with a valid tempo, so tempo can be read but cycle positions cannot.
struct ProcessContext {
    // state: transport bits and which of the fields below hold values.
    static constexpr uint32 kPlaying = 0x2;
    static constexpr uint32 kCycleActive = 0x4;
    static constexpr uint32 kRecording = 0x8;
    static constexpr uint32 kSystemTimeValid = 0x100;
    static constexpr uint32 kProjectTimeMusicValid = 0x200;
    static constexpr uint32 kTempoValid = 0x400;
    static constexpr uint32 kBarPositionValid = 0x800;
    static constexpr uint32 kCycleValid = 0x1000;
    static constexpr uint32 kTimeSigValid = 0x2000;
    static constexpr uint32 kSmpteValid = 0x4000;
    static constexpr uint32 kClockValid = 0x8000;
    static constexpr uint32 kContTimeValid = 0x20000;
    static constexpr uint32 kChordValid = 0x40000;

    // Four bytes, sitting at 88 right after the two time-signature int32s at 80 and 84.
    struct Chord {
        uint8 keyNote;
        uint8 rootNote;
        int16 chordMask;
    };
    // Eight bytes at 96, after smpteOffsetSubframes at 92.
    struct FrameRate {
        uint32 framesPerSecond;
        uint32 flags;
    };

    // 4 bytes of padding follow state, so sampleRate sits at 8.
    uint32 state;
    SampleRate sampleRate;
    TSamples projectTimeSamples;
    int64 systemTime;  // nanoseconds
    TSamples continousTimeSamples;
    TQuarterNotes projectTimeMusic;
    TQuarterNotes barPositionMusic;
    TQuarterNotes cycleStartMusic;
    TQuarterNotes cycleEndMusic;
    double tempo;  // beats per minute
    int32 timeSigNumerator;
    int32 timeSigDenominator;
    Chord chord;
    int32 smpteOffsetSubframes;
    FrameRate frameRate;
    // Ends at 108; padding to the 8-byte alignment gives the asserted size of 112.
    int32 samplesToNextClock;
};

// Passed by reference to each process call. inputs and outputs point at arrays of numInputs and
// numOutputs bus buffers.
struct ProcessData {
    int32 processMode;
    int32 symbolicSampleSize;
    // The number of samples in each channel buffer for this call.
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    // Any of these may be null.
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

// The audio-thread interface; iid is its identifier.
class IAudioProcessor : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

    // Takes arrays of numIns and numOuts arrangements, one per bus.
    virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                       int32 numOuts) = 0;
    virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
    // Asked with kSample32 or kSample64; the answer decides which buffer pointer process may be
    // given.
    virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 getLatencySamples() = 0;
    virtual tresult setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    virtual tresult process(ProcessData& data) = 0;
    // Answers kNoTail, kInfiniteTail or a count of samples.
    virtual uint32 getTailSamples() = 0;
};

// getProcessContextRequirements bits: the ProcessContext fields the plug-in
// wants filled.
namespace ProcessContextRequirements {
// These bits are ORed together: kNeedTempo | kNeedTransportState gives 0x440.
constexpr uint32 kNeedSystemTime = 0x1;
constexpr uint32 kNeedContinousTimeSamples = 0x2;
constexpr uint32 kNeedProjectTimeMusic = 0x4;
constexpr uint32 kNeedBarPositionMusic = 0x8;
constexpr uint32 kNeedCycleMusic = 0x10;
constexpr uint32 kNeedSamplesToNextClock = 0x20;
constexpr uint32 kNeedTempo = 0x40;
constexpr uint32 kNeedTimeSignature = 0x80;
constexpr uint32 kNeedChord = 0x100;
constexpr uint32 kNeedFrameRate = 0x200;
constexpr uint32 kNeedTransportState = 0x400;
}  // namespace ProcessContextRequirements

class IProcessContextRequirements : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

    // Returns the ORed ProcessContextRequirements bits.
    virtual uint32 getProcessContextRequirements() = 0;
};

class IAudioPresentationLatency : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x309ECE78, 0xEB7D4FAE, 0x8B2225D9, 0x09FD08B6);

    virtual tresult setAudioPresentationLatencySamples(BusDirection dir, int32 busIndex, uint32 latencyInSamples) = 0;
};

static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8, "ProcessSetup layout");
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8 && offsetof(ProcessSetup, sampleRate) == 16,
              "ProcessSetup offsets");
static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8, "AudioBusBuffers layout");
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8 && offsetof(AudioBusBuffers, channelBuffers32) == 16 &&
                  offsetof(AudioBusBuffers, channelBuffers64) == 16,
              "AudioBusBuffers offsets");
// Five int32s fill 20 bytes, padded to 24, and seven 8-byte pointers follow: 24 + 56 = 80.
static_assert(sizeof(ProcessData) == 80 && alignof(ProcessData) == 8, "ProcessData layout");
static_assert(offsetof(ProcessData, numSamples) == 8 && offsetof(ProcessData, numInputs) == 12 &&
                  offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, inputs) == 24 &&
                  offsetof(ProcessData, outputs) == 32 && offsetof(ProcessData, inputParameterChanges) == 40 &&
                  offsetof(ProcessData, outputParameterChanges) == 48 && offsetof(ProcessData, inputEvents) == 56 &&
                  offsetof(ProcessData, outputEvents) == 64 && offsetof(ProcessData, processContext) == 72,
              "ProcessData offsets");
// The fixed size of 112 is asserted together with each field offset below.
static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8, "ProcessContext layout");
static_assert(offsetof(ProcessContext, sampleRate) == 8 && offsetof(ProcessContext, projectTimeSamples) == 16 &&
                  offsetof(ProcessContext, systemTime) == 24 && offsetof(ProcessContext, continousTimeSamples) == 32 &&
                  offsetof(ProcessContext, projectTimeMusic) == 40 &&
                  offsetof(ProcessContext, barPositionMusic) == 48 && offsetof(ProcessContext, cycleStartMusic) == 56 &&
                  offsetof(ProcessContext, cycleEndMusic) == 64 && offsetof(ProcessContext, tempo) == 72 &&
                  offsetof(ProcessContext, timeSigNumerator) == 80 &&
                  offsetof(ProcessContext, timeSigDenominator) == 84 && offsetof(ProcessContext, chord) == 88 &&
                  offsetof(ProcessContext, smpteOffsetSubframes) == 92 && offsetof(ProcessContext, frameRate) == 96 &&
                  offsetof(ProcessContext, samplesToNextClock) == 104,
              "ProcessContext offsets");

}  // namespace Vst
}  // namespace Steinberg

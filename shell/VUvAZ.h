// The plug-in instance the host talks to. It owns the effect object and the
// editor, and forwards every host request through the callback table; it
// never calls the effect's operations itself.
//
// The host calls it from several threads at once; docs/threads.md is the
// contract: which request may arrive on which thread, and what it touches.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "runtime/TVeSTCallbacks.h"
#include "vst/AudioEffectX.h"

class TMorva;
class CFontDesc;

class VUvAZ : public AudioEffectX {
public:
    static constexpr std::int32_t kMidiRingSize = 1000;

    VUvAZ(TMorva* effect, const TVeSTCallbacks& callbacks, audioMasterCallback audioMaster, VstInt32 numPrograms,
          VstInt32 numParams);
    ~VUvAZ() override;

    TMorva* effect() const { return effect_; }
    const TVeSTCallbacks& callbacks() const { return callbacks_; }

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // A latency the effect reports after creation, from any thread (the
    // block section runs on the audio thread). The host reads the descriptor
    // whenever it likes, so the descriptor changes, and the host is told,
    // only on the user-interface thread: at its next editor idle call.
    void requestInitialDelay(std::int32_t samples);

    void open() override;
    void close() override;
    void suspend() override;
    void resume() override;

    void setProgramName(const char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;

    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;

    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;
    void processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) override;
    // Whether the calling thread is the one that processed the last block: a
    // setParameter from it is automation, where slow preparation must wait
    // for another thread. False before the first block.
    bool onAudioThread() const;

    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

    VstInt32 processEvents(VstEvents* events) override;
    VstIntPtr canDo(const char* text) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    // Our own requests (vst/SpindrelExtensions.h): the headless editor, and
    // the noise seed, taken only while suspended.
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // Reads the oldest stored MIDI event; false (and zeros) when none is left.
    bool readMidi(std::int32_t& deltaFrames, std::int32_t& status, std::int32_t& data1, std::int32_t& data2);
    std::int32_t midiWriteIndex() const { return midiWriteIndex_; }
    std::int32_t midiReadIndex() const { return midiReadIndex_; }

    // One font description per family the drawing section selected; owned.
    std::vector<CFontDesc*> fontCache;

private:
    TMorva* effect_;
    std::int32_t midiWriteIndex_ = 0;
    std::int32_t midiReadIndex_ = 0;
    std::vector<VstMidiEvent> midiRing_;
    TVeSTCallbacks callbacks_;
    std::atomic<std::int32_t> requestedDelay_{0};
    // The thread of the last block (CurrentThreadId), 0 before the first;
    // hosts may move processing to another thread, so each block records it.
    std::atomic<std::uintptr_t> audioThread_{0};
    // Whether the host has resumed the instance (and not suspended it since).
    // A seed request holds the lock while it reseeds, so a resume on another
    // thread waits for it, and no block can start meanwhile.
    std::mutex runningLock_;
    bool running_ = false;
};

// One plug-in instance driven as a DAW drives it: the host callback, the
// dispatcher, parameters, state chunks and audio processing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vst/vst_abi.h"

class PluginLibrary;

// One call the plug-in made to the host, with where it came from: hosts act
// on some requests (audioMasterIOChanged) only outside the audio callback and
// on their own thread.
struct HostCall {
    VstInt32 opcode;
    std::thread::id thread;
    bool duringProcess;  // made from inside processReplacing or processDoubleReplacing
};

struct HostSettings {
    VstIntPtr versionAnswer = kVstVersion;  // answer to audioMasterVersion
    bool provideTimeInfo = true;            // answer GetTime with timeInfo, or 0
    VstTimeInfo timeInfo{};
};

class HostedPlugin {
public:
    // Calls the library's entry point; null (with a reason) when the plug-in
    // gives no instance.
    static std::unique_ptr<HostedPlugin> Create(const PluginLibrary& library, const HostSettings& settings,
                                                std::string& error, const char* entryName = nullptr);
    // Closes the instance if it is still open.
    ~HostedPlugin();
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    AEffect* effect() const { return effect_; }
    HostSettings& settings() { return settings_; }
    // Host callbacks received so far, in order, but for the per-block time
    // queries; any thread may be calling.
    std::vector<HostCall> receivedCalls() const;
    std::vector<VstInt32> receivedOpcodes() const;

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    // The usual start-up: open, sample rate, block size, resume.
    void start(float sampleRate, VstInt32 blockSize);
    void suspend();
    void resume();
    // effClose; the instance is gone afterwards. Answers the plug-in's result.
    VstIntPtr close();

    float getParameter(VstInt32 index);
    void setParameter(VstInt32 index, float value);
    std::string parameterName(VstInt32 index);
    std::string parameterLabel(VstInt32 index);
    std::string parameterDisplay(VstInt32 index);
    std::string text(VstInt32 opcode, VstInt32 index = 0);

    std::vector<std::uint8_t> getChunk();
    VstIntPtr setChunk(const void* data, VstIntPtr size);

    void process(float** inputs, float** outputs, VstInt32 frames);
    void processDouble(double** inputs, double** outputs, VstInt32 frames);
    // Convenience: deinterleaved stereo in place of raw pointers.
    void processStereo(std::vector<float>& left, std::vector<float>& right);

private:
    HostedPlugin(HostSettings settings) : settings_(settings) {}
    static VstIntPtr Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    HostSettings settings_;
    AEffect* effect_ = nullptr;
    mutable std::mutex receivedLock_;  // the audio and user-interface threads both call back
    std::vector<HostCall> received_;
};

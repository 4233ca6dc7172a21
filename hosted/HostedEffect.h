// The effect as a VST 2.4 instance made and driven from inside another
// format's plug-in (LV2, VST3). The VST 2.4 wrapper (shell/) runs every
// request exactly as it does for a VST host, so the formats share the
// parameter mapping, the state chunk, the editor and every host query; this class plays the host around
// it. Its own answers to the instance: the VST version, and no transport
// (the effect makes no sound from it).
//
// Calls keep the VST 2.4 threading contract (docs/threads.md): each format's
// wrapper maps its audio, instantiation and UI calls onto the matching VST
// requests.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/SliderRecord.h"
#include "vst/vst_abi.h"

class VUvAZ;

class HostedEffect {
public:
    // An opened instance at that sample rate and maximum block size (the
    // wrapper's own assumption for a size of 0); null when the wrapper makes
    // none.
    static std::unique_ptr<HostedEffect> Create(float sampleRate, std::int32_t maxBlockSize);
    // Closes the instance, editor included.
    ~HostedEffect();
    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    void resume();
    void suspend();
    // While suspended, as a VST host changes them.
    void setSampleRate(float sampleRate);
    void setBlockSize(std::int32_t maxBlockSize);
    // Audio thread; any frame count from 0 up, in-place buffers allowed.
    void process(float** inputs, float** outputs, std::int32_t frames);
    void process(double** inputs, double** outputs, std::int32_t frames);

    // The number of parameters a VST host sees.
    std::int32_t parameterCount() const { return effect_->numParams; }
    // The effect's record behind parameter `index`, a VST parameter index.
    const SliderRecord& parameter(std::int32_t index) const;
    // The name, unit and value text a VST host shows for the parameter.
    std::string parameterName(std::int32_t index);
    std::string parameterLabel(std::int32_t index);
    std::string parameterDisplay(std::int32_t index);
    // Sets a parameter in its slider's own units, as a VST host's
    // setParameter with the normalised value does; values beyond the range
    // count as its nearest end, values that aren't finite not at all. Any
    // thread; no lock, no allocation.
    void setParameterValue(std::int32_t index, double value);
    // The same with a VST host's normalised value, 0 to 1.
    void setParameterNormalized(std::int32_t index, double normalised);
    // The value the host, the editor and the saved state see, in the slider's units.
    double parameterValue(std::int32_t index) const;
    // The same value as a VST host reads it (getParameter), 0 to 1.
    double normalisedValue(std::int32_t index) const;

    // The latency the instance reports to a VST host, in samples.
    std::int32_t latency() const { return effect_->initialDelay; }
    std::string effectName();
    std::string vendorName();

    // The state chunk: valid until the next save.
    std::uint32_t saveState(const void** data);
    void restoreState(const void* data, std::uint32_t bytes);

    // The editor in a child of the X window `parent`. False when it can't
    // open there.
    bool openEditor(std::uintptr_t parent);
    void idleEditor();
    void closeEditor();
    // The editor's own window; 0 while closed.
    std::uintptr_t editorWindow() const;
    // Readable when events for the open editor's window wait, for a host's
    // run loop to call idleEditor then; -1 while closed, and where the
    // window's events come through the host's message loop (Windows).
    int editorEventDescriptor() const;
    // True while a mouse button is held in the editor: the only time its
    // drawing section changes parameters.
    bool editorPressed() const;
    // One window shows the editor at a time. A wrapper whose host may open
    // several views claims it before opening and gives it back after
    // closing; false while another holds it.
    bool claimEditor() { return !editorClaimed_.exchange(true); }
    void releaseEditor() { editorClaimed_.store(false); }
    std::int32_t editorWidth() const;
    std::int32_t editorHeight() const;

private:
    explicit HostedEffect(AEffect* effect);
    static VstIntPtr HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt);
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    AEffect* effect_;
    VUvAZ* wrapper_;
    std::atomic<bool> editorClaimed_{false};
};

// The LV2 plug-in instance: ports, activation, run and state, each mapped
// onto the hosted VST 2.4 instance (lv2/HostedEffect.h) as a VST host's
// requests are. LV2's threading classes fall onto the VST 2.4 contract
// (docs/threads.md): instantiate and cleanup are effOpen and effClose,
// activate and deactivate resume and suspend, run a process call, and state
// save and restore the chunk requests, which may run beside `run`.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "hosted/HostedEffect.h"
#include "lv2/PortTable.h"

class Lv2Plugin {
public:
    // Null when the effect can't be made.
    static std::unique_ptr<Lv2Plugin> Create(double sampleRate, const LV2_Feature* const* features);

    void connectPort(std::uint32_t port, void* data);
    void activate() { effect_->resume(); }
    void deactivate() { effect_->suspend(); }
    // Audio thread: control values that changed since the last run go in
    // as parameter changes, then the block is processed. Never allocates,
    // waits or touches a file.
    void run(std::uint32_t frames);

    // Without the host's URID map there is no state to store (LV2 names
    // keys and types by mapped numbers).
    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    HostedEffect& effect() const { return *effect_; }
    // The value of control `position` (in lv2ports::kControlPorts) that
    // the last run took from its port; NaN before the first. Any thread.
    float appliedControl(std::size_t position) const { return applied_[position].load(std::memory_order_relaxed); }

    // One UI at a time drives the instance's editor: false while another has it.
    bool claimEditor() { return !editorClaimed_.exchange(true); }
    void releaseEditor() { editorClaimed_.store(false); }

private:
    Lv2Plugin(std::unique_ptr<HostedEffect> effect, LV2_URID_Map* map);
    void takeControls();
    void reportLatency() const;

    std::unique_ptr<HostedEffect> effect_;
    const std::int32_t latency_;
    // Every port is a float buffer: audio, control and the latency output.
    std::array<float*, lv2ports::kPortCount> ports_{};
    std::array<std::atomic<float>, lv2ports::kControlPorts.size()> applied_;
    LV2_URID chunkKey_ = 0;
    LV2_URID chunkType_ = 0;
    // Saves take turns: each hands the host the wrapper's chunk buffer,
    // which the next save rewrites.
    std::mutex saveTurn_;
    std::atomic<bool> editorClaimed_{false};
};

// The effect's base: the sections the shell runs around the host's life
// cycle, the timed redraw and the state chunk.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "runtime/CMorvaMouse.h"

class TMorva : public CMorvaMouse {
public:
    TMorva();
    ~TMorva() override = default;

    virtual void Reset();
    virtual void OnClose() {}
    virtual void OnSuspend() {}
    // A resume: the init section, then the slider section with the newest
    // slider values. Never while a block runs (hosts process only between
    // resume and suspend), nor while a state is saved or restored.
    virtual void InitAndSlider();
    virtual void OnInit() {}
    // Before a restore: runs the init section if nothing has run it since
    // the instance was made or reset, so a restore before the first resume
    // finds a laid-out effect; a restore into a running instance never
    // re-initialises it under the audio thread. Counts the restores.
    virtual std::uint32_t EnsureInit();
    // Brings in, ahead of the audio thread, memory the current settings have
    // it write that is not in yet: a page's first write is a fault, a stall
    // the audio thread can't afford. Never from the audio thread's blocks;
    // any other thread, any time. Cheap when nothing is missing, so the shell
    // calls it after every call that may have changed the settings.
    virtual void PrepareForSettings() {}
    virtual void OnGfx() {}
    virtual void IdleRedraw();
    virtual void OnSerialize() {}
    // Restarts the noise generator from `seed`; false for an effect without
    // one. The caller makes sure no block runs meanwhile.
    virtual bool ReseedNoise(std::uint32_t seed) { return false; }
    // Save and restore may come from any two threads at once, audio running:
    // they take turns. A restore's slider values reach the audio thread as
    // one set at the start of its next block; the host reads them back at
    // once.
    virtual std::uint32_t SetState(const void* data, std::uint32_t byteCount);
    // The bytes handed out stay valid and unchanged until the next GetState.
    virtual std::uint32_t GetState(void** data);

    // The clock IdleRedraw reads, in milliseconds; tests replace it.
    std::int64_t (*clockMilliseconds)() = nullptr;

    std::int64_t lastRedrawMs = 0;
    std::int32_t initCount = 0;

protected:
    void ResetRuntime();

private:
    // Save, restore and resume take turns; the audio thread never takes it.
    std::mutex stateMutex_;
    bool initialised_ = false;  // under stateMutex_
    // What the last GetState handed out; only GetState changes it.
    std::vector<float> savedState_;
};

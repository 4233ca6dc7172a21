// The effect's base: the sections the shell runs around the host's life
// cycle, the timed redraw and the state chunk.
#pragma once

#include <cstdint>

#include "gfx/CMorvaMouse.h"

class TMorva : public CMorvaMouse {
public:
    TMorva();
    ~TMorva() override = default;

    virtual void Reset();
    virtual void OnClose() {}
    virtual void OnSuspend() {}
    virtual void InitAndSlider();
    virtual void OnInit() {}
    virtual std::uint32_t EnsureInit();
    virtual void OnGfx() {}
    virtual void IdleRedraw();
    virtual void OnSerialize() {}
    virtual std::uint32_t SetState(const void* data, std::uint32_t byteCount);
    virtual std::uint32_t GetState(void** data);

    // The clock IdleRedraw reads, in milliseconds; tests replace it.
    std::int64_t (*clockMilliseconds)() = nullptr;

    std::int64_t lastRedrawMs = 0;
    std::int32_t initCount = 0;

protected:
    void ResetRuntime();
};

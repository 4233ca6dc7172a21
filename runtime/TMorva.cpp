/*
 * Runs the effect's init and slider sections as the host resumes, resets and restores, and
 * throttles editor repaints to the draw rate. The initialised flag is shared with save and restore
 * and changes under their mutex.
 */
#include "runtime/TMorva.h"

#include "runtime/HostQueries.h"
#include "runtime/Platform.h"

TMorva::TMorva() : clockMilliseconds(&MonotonicMilliseconds) { ResetRuntime(); }

void TMorva::ResetRuntime() {
    {
        const std::lock_guard<std::mutex> lock(stateMutex_);
        // Cleared before the memory is freed, so a later restore lays the effect out again instead
        // of using freed memory.
        initialised_ = false;  // the memory the init section laid out goes now
    }
    FreeMemory();
    strings.clear();
    lastRedrawMs = 0;
}

void TMorva::Reset() { ResetRuntime(); }

void TMorva::InitAndSlider() {
    const std::lock_guard<std::mutex> lock(stateMutex_);
    OnInit();
    initialised_ = true;
    TakeSliders();
    OnSlider();
}

// SetState calls this with stateMutex_ held; the result is the incremented restore count.
std::uint32_t TMorva::EnsureInit() {
    if (!initialised_) OnInit();
    initialised_ = true;
    return static_cast<std::uint32_t>(++initCount);
}

// Example: at a drawRate of 30 it repaints once more than 33.3 ms have passed; a zero, negative or
// NaN rate never repaints.
void TMorva::IdleRedraw() {
    if (!(drawRate > 0)) return;
    const std::int64_t now = clockMilliseconds();
    if (static_cast<double>(now - lastRedrawMs) > 1000.0 / drawRate) {
        VeSTRedraw(wrapper);
        lastRedrawMs = clockMilliseconds();
    }
}

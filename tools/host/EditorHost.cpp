/*
 * Wraps a HostedPlugin's editor opcodes, passing the host window's X id as the parent pointer and
 * tracking whether the editor is open so the destructor closes it.
 */
#include "tools/host/EditorHost.h"

#include <cstdint>
#include <thread>

#include "tools/host/HostWindow.h"
#include "tools/host/HostedPlugin.h"

EditorHost::~EditorHost() {
    if (open_) close();
}

ERect EditorHost::rect() {
    ERect* rect = nullptr;
    if (!plugin_.dispatch(effEditGetRect, 0, 0, &rect) || !rect) return ERect{};
    return *rect;
}

VstIntPtr EditorHost::open() {
    const VstIntPtr result =
        plugin_.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_.id())));
    open_ = result != 0;
    return result;
}

VstIntPtr EditorHost::close() {
    open_ = false;
    return plugin_.dispatch(effEditClose);
}

void EditorHost::idle() { plugin_.dispatch(effEditIdle); }

// Deadlines advance from the start, not from each wake-up, so lateness does not accumulate; 12 ms
// with a 12 ms period gives one round.
void EditorHost::idleFor(std::chrono::milliseconds duration, std::chrono::milliseconds period) {
    const auto end = std::chrono::steady_clock::now() + duration;
    auto next = std::chrono::steady_clock::now();
    while (next < end) {
        idle();
        next += period;
        std::this_thread::sleep_until(next);
    }
}

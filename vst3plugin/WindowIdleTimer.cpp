#include "vst3plugin/WindowIdleTimer.h"

WindowIdleTimer::WindowIdleTimer(HWND window, UINT periodMs, Tick tick, void* context)
    : window_(window), tick_(tick), context_(context), running_(SetTimer(window, id(), periodMs, &OnTimer) != 0) {}

WindowIdleTimer::~WindowIdleTimer() {
    // Fails harmlessly when the host destroyed the window, and the timer
    // with it, first.
    if (running_) KillTimer(window_, id());
}

void CALLBACK WindowIdleTimer::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    const auto* timer = reinterpret_cast<const WindowIdleTimer*>(id);
    timer->tick_(timer->context_);
}

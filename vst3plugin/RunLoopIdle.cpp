/*
 * Holds the editor's registrations on a Linux host's run loop for the object's lifetime. It
 * records which registrations succeeded, so the destructor and stopEvents undo only those.
 */
#include "vst3plugin/RunLoopIdle.h"

#include <utility>

using namespace Steinberg;

RunLoopIdle::RunLoopIdle(IPtr<Linux::IRunLoop> runLoop, Linux::IEventHandler* events, Linux::FileDescriptor descriptor,
                         Linux::ITimerHandler* timer, Linux::TimerInterval periodMs)
    : runLoop_(std::move(runLoop)), events_(events), timer_(timer) {
    if (!runLoop_) return;
    // A negative descriptor skips the event handler; the timer is still registered.
    eventsRegistered_ = descriptor >= 0 && runLoop_->registerEventHandler(events_, descriptor) == kResultOk;
    timerRegistered_ = runLoop_->registerTimer(timer_, periodMs) == kResultOk;
}

RunLoopIdle::~RunLoopIdle() {
    stopEvents();
    if (timerRegistered_) runLoop_->unregisterTimer(timer_);
}

void RunLoopIdle::stopEvents() {
    if (!eventsRegistered_) return;
    // Cleared first so the destructor does not unregister the handler a second time.
    eventsRegistered_ = false;
    runLoop_->unregisterEventHandler(events_);
}

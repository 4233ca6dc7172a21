// The editor's idle on a Linux host's run loop: the editor's X connection
// registered as a file descriptor (its events are handled as they arrive)
// and a timer for the timed redraw and for events Xlib has already read off
// the socket. Registered for the object's lifetime, unregistered when it
// goes. The handlers are the view's own; the host calls them on its
// user-interface thread.
#pragma once

#include "vst3/IPtr.h"
#include "vst3/RunLoop.h"

class RunLoopIdle {
public:
    // Registers `events` for `descriptor` (unless it is negative) and
    // `timer` every `periodMs`; registered() tells whether the run loop
    // took the timer.
    RunLoopIdle(Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop, Steinberg::Linux::IEventHandler* events,
                Steinberg::Linux::FileDescriptor descriptor, Steinberg::Linux::ITimerHandler* timer,
                Steinberg::Linux::TimerInterval periodMs);
    ~RunLoopIdle();
    RunLoopIdle(const RunLoopIdle&) = delete;
    RunLoopIdle& operator=(const RunLoopIdle&) = delete;

    bool registered() const { return timerRegistered_; }
    // Unregisters the descriptor alone: a broken connection's socket stays
    // readable for ever, and the host would call the view without end.
    void stopEvents();

private:
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop_;
    Steinberg::Linux::IEventHandler* events_;
    Steinberg::Linux::ITimerHandler* timer_;
    bool eventsRegistered_ = false;
    bool timerRegistered_ = false;
};

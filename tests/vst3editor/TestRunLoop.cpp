/*
 * Implements a host's run loop for tests on the caller's own thread. Registering stores each event
 * handler with its descriptor, and each timer with its period and next due time, taking a
 * reference that unregistering gives back. runFor polls the descriptors in 2 ms slices, calls the
 * handlers whose descriptors became readable, then calls each timer that has come due and moves
 * its due time one period past the moment it fired. fireTimers calls every timer at once, whether
 * due or not. A callback may unregister handlers partway through a round, so both paths walk
 * copies and check registration again before each call.
 */
#include "tests/vst3editor/TestRunLoop.h"

#include <poll.h>

#include <algorithm>
#include <thread>

using namespace Steinberg;

namespace {

// The longest the loop waits in poll before it looks at its timers again.
constexpr int kPollSliceMs = 2;

}  // namespace

tresult TestRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) {
    // Refuses a null handler, a negative descriptor, or a handler that is already registered, so
    // each handler appears at most once.
    if (!handler || fd < 0 || registered(handler)) return kInvalidArgument;
    handler->addRef();
    events_.push_back({handler, fd});
    return kResultOk;
}

tresult TestRunLoop::unregisterEventHandler(Linux::IEventHandler* handler) {
    const auto found =
        std::find_if(events_.begin(), events_.end(), [&](const Events& e) { return e.handler == handler; });
    if (found == events_.end()) return kInvalidArgument;
    events_.erase(found);
    // The handler is released only after it has been erased, so if this drops its last reference,
    // no entry still points at it.
    handler->release();
    return kResultOk;
}

tresult TestRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) {
    // A 0 ms period is refused; the first firing is one period after registering, e.g. 16 ms
    // registered at t is first due at t+16.
    if (!handler || milliseconds == 0 || registered(handler)) return kInvalidArgument;
    handler->addRef();
    const std::chrono::milliseconds period(milliseconds);
    timers_.push_back({handler, period, Clock::now() + period});
    return kResultOk;
}

tresult TestRunLoop::unregisterTimer(Linux::ITimerHandler* handler) {
    const auto found =
        std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == handler; });
    if (found == timers_.end()) return kInvalidArgument;
    timers_.erase(found);
    handler->release();
    return kResultOk;
}

bool TestRunLoop::registered(Linux::IEventHandler* handler) const {
    return std::any_of(events_.begin(), events_.end(), [&](const Events& e) { return e.handler == handler; });
}

bool TestRunLoop::registered(Linux::ITimerHandler* handler) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == handler; });
}

std::vector<int> TestRunLoop::descriptors() const {
    std::vector<int> list;
    for (const Events& e : events_) list.push_back(e.fd);
    return list;
}

void TestRunLoop::runFor(std::chrono::milliseconds duration) {
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
        // A callback may unregister anything: each round works on a copy and
        // calls only what is still registered.
        std::vector<pollfd> watched;
        // A copy keeps watched and events aligned index by index, even when a callback changes
        // events_.
        const std::vector<Events> events = events_;
        for (const Events& e : events) watched.push_back({e.fd, POLLIN, 0});
        if (watched.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollSliceMs));
        else
            poll(watched.data(), watched.size(), kPollSliceMs);
        for (std::size_t i = 0; i < watched.size(); ++i)
            if (watched[i].revents != 0 && registered(events[i].handler)) events[i].handler->onFDIsSet(events[i].fd);

        const std::vector<Timer> timers = timers_;
        for (const Timer& timer : timers) {
            const auto now = Clock::now();
            // now is read again for each timer, because the callbacks before it take time.
            if (now < timer.due || !registered(timer.handler)) continue;
            // The copy is const, so the due time is moved in timers_ itself, before the call; a
            // late timer fires once and does not repeat to catch up.
            for (Timer& kept : timers_)
                if (kept.handler == timer.handler) kept.due = now + kept.period;
            timer.handler->onTimer();
        }
    }
}

void TestRunLoop::fireTimers() {
    const std::vector<Timer> timers = timers_;
    // Ignores due times and reschedules nothing.
    for (const Timer& timer : timers)
        if (registered(timer.handler)) timer.handler->onTimer();
}

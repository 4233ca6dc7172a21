// A Linux host's run loop and frame for the editor view: the loop keeps the
// handlers the view registers (with a reference each, as hosts do), polls
// their descriptors and fires their timers on the test's thread; the frame
// offers the loop, as a host's IPlugFrame does.
#pragma once

#include <chrono>
#include <vector>

#include "vst3/IPtr.h"
#include "vst3/Implements.h"
#include "vst3/PlugView.h"
#include "vst3/RunLoop.h"

class TestRunLoop : public Steinberg::Implements<Steinberg::Linux::IRunLoop> {
public:
    static Steinberg::IPtr<TestRunLoop> Make() { return Steinberg::IPtr<TestRunLoop>::adopt(new TestRunLoop); }

    Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                            Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                     Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // The host's loop for that long: readable descriptors' handlers and due
    // timers, as they come.
    void runFor(std::chrono::milliseconds duration);
    // Runs until `done` holds, for at most a second.
    template <class Done>
    bool runUntil(Done done) {
        for (int i = 0; i < 100 && !done(); ++i) runFor(std::chrono::milliseconds(10));
        return done();
    }
    // Every timer once, now.
    void fireTimers();

    std::size_t eventHandlers() const { return events_.size(); }
    std::size_t timers() const { return timers_.size(); }
    // The registered descriptors.
    std::vector<int> descriptors() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Events {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds period;
        Clock::time_point due;
    };

    TestRunLoop() = default;
    bool registered(Steinberg::Linux::IEventHandler* handler) const;
    bool registered(Steinberg::Linux::ITimerHandler* handler) const;

    std::vector<Events> events_;
    std::vector<Timer> timers_;
};

// A host's frame that offers `loop` (or none) through queryInterface.
class TestFrame : public Steinberg::Implements<Steinberg::IPlugFrame> {
public:
    static Steinberg::IPtr<TestFrame> Make(Steinberg::IPtr<TestRunLoop> loop) {
        return Steinberg::IPtr<TestFrame>::adopt(new TestFrame(std::move(loop)));
    }

    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override {
        if (loop_ && obj && Steinberg::Linux::IRunLoop::iid.matches(iid)) return loop_->queryInterface(iid, obj);
        return Implements::queryInterface(iid, obj);
    }
    // The view never asks: its size is fixed.
    Steinberg::tresult resizeView(Steinberg::IPlugView*, Steinberg::ViewRect*) override {
        ++resizeRequests;
        return Steinberg::kResultFalse;
    }

    int resizeRequests = 0;

private:
    explicit TestFrame(Steinberg::IPtr<TestRunLoop> loop) : loop_(std::move(loop)) {}

    Steinberg::IPtr<TestRunLoop> loop_;
};

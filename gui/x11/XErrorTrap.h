// Catches X errors and a broken connection on one of our own displays for
// the length of a scope.
//
// Xlib's error handlers are process-wide and belong to the host. A trap
// installs its own pair on construction and puts the previous pair back on
// destruction; while it is set, errors on any other display still go to the
// previous handlers, so the host sees no difference. All traffic on our
// connections runs inside a trap.
#pragma once

#include <X11/Xlib.h>

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far, so that
    // their errors arrive inside this trap. False when any request made in
    // this scope failed or the connection broke.
    bool sync();

private:
    static int OnError(Display* display, XErrorEvent* event);
    static int OnIOError(Display* display);
    static XErrorTrap* Find(Display* display);
    // Holds the handlers that were in place before any trap.
    static XErrorTrap* Outermost();

    Display* display_;
    XErrorHandler previousHandler_;
    XIOErrorHandler previousIOHandler_;
    XErrorTrap* outer_;
    bool failed_ = false;
    bool broken_ = false;
};

#include "gui/x11/XErrorTrap.h"

namespace {
// Innermost trap; traps nest on the host's user-interface thread only.
XErrorTrap* innermost = nullptr;
}  // namespace

XErrorTrap::XErrorTrap(Display* display)
    : display_(display),
      previousHandler_(XSetErrorHandler(&OnError)),
      previousIOHandler_(XSetIOErrorHandler(&OnIOError)),
      outer_(innermost) {
    innermost = this;
}

XErrorTrap::~XErrorTrap() {
    innermost = outer_;
    XSetIOErrorHandler(previousIOHandler_);
    XSetErrorHandler(previousHandler_);
}

bool XErrorTrap::sync() {
    if (!broken_) XSync(display_, False);
    return !failed_;
}

XErrorTrap* XErrorTrap::Find(Display* display) {
    for (XErrorTrap* trap = innermost; trap; trap = trap->outer_) {
        if (trap->display_ == display) return trap;
    }
    return nullptr;
}

XErrorTrap* XErrorTrap::Outermost() {
    XErrorTrap* trap = innermost;
    while (trap && trap->outer_) trap = trap->outer_;
    return trap;
}

int XErrorTrap::OnError(Display* display, XErrorEvent* event) {
    if (XErrorTrap* trap = Find(display)) {
        trap->failed_ = true;
        return 0;
    }
    // Not ours: exactly what the host would have seen without us.
    XErrorTrap* outermost = Outermost();
    return outermost ? outermost->previousHandler_(display, event) : 0;
}

int XErrorTrap::OnIOError(Display* display) {
    if (XErrorTrap* trap = Find(display)) {
        // Returning hands over to the connection's exit handler
        // (XConnection), which marks it lost instead of ending the process.
        trap->broken_ = true;
        trap->failed_ = true;
        return 0;
    }
    XErrorTrap* outermost = Outermost();
    return outermost ? outermost->previousIOHandler_(display) : 0;
}

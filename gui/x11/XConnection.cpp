#include "gui/x11/XConnection.h"

#include "gui/x11/XErrorTrap.h"

std::unique_ptr<XConnection> XConnection::Open() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    return std::unique_ptr<XConnection>(new XConnection(display));
}

XConnection::XConnection(Display* display) : display_(display) {
    // Called by Xlib after the IO error handler returned for this display;
    // the default would end the process.
    XSetIOErrorExitHandler(display_, &OnLost, this);
}

XConnection::~XConnection() {
    // Closing flushes; a broken connection must not reach the host's handler.
    XErrorTrap trap(display_);
    XCloseDisplay(display_);
}

void XConnection::OnLost(Display*, void* self) { static_cast<XConnection*>(self)->lost_ = true; }

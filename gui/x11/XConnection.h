// A private connection to the X server for one editor window.
//
// Each open editor talks to the server over a connection of its own rather
// than the host's: its events arrive only here (so pumping them never steals
// the host's), its errors are told apart from the host's by the display
// pointer, and closing the connection makes the server destroy whatever it
// still holds, so a window can never outlive its editor.
#pragma once

#include <X11/Xlib.h>

#include <memory>

class XConnection {
public:
    // Null when no server answers at $DISPLAY.
    static std::unique_ptr<XConnection> Open();
    // Closes the connection; the server frees every resource made on it.
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* display() const { return display_; }
    // True once the connection broke (server gone, client killed). Xlib then
    // refuses further traffic on it; the owner should stop using it.
    bool lost() const { return lost_; }

private:
    explicit XConnection(Display* display);
    static void OnLost(Display* display, void* self);

    Display* display_;
    bool lost_ = false;
};

// The editor's child window inside the host's window, on a private X
// connection: shows finished frames, reports exposure and the pointer, and
// holds the pointer on request. Everything happens in the calls of its owner
// on the host's user-interface thread; it starts no thread.
//
// The header stays free of Xlib's, whose macros and names (None, Bool,
// KeyCode) clash with the framework's.
#pragma once

#include <cstdint>
#include <memory>

// What the window reports while pumping its events. Positions are window
// pixels (negative or beyond the size while the pointer is held); buttons is
// the framework's button word (gui/x11/ButtonWord.h).
class X11WindowEvents {
public:
    virtual void windowExposed() = 0;
    virtual void windowMouseDown(int x, int y, std::int32_t buttons) = 0;
    virtual void windowMouseUp(int x, int y, std::int32_t buttons) = 0;
    virtual void windowMouseMoved(int x, int y, std::int32_t buttons) = 0;

protected:
    ~X11WindowEvents() = default;
};

class X11Window {
public:
    // A mapped child of the parent window (an X window id) at (0, 0) with
    // that size. Null when there is no server, the parent is 0 or no longer
    // exists, the size is not positive, or the parent's visual isn't a
    // TrueColor one.
    static std::unique_ptr<X11Window> Create(unsigned long parent, int width, int height);
    // Destroys the window and waits until the server has, so the parent
    // never shows it afterwards.
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // The window's X id.
    unsigned long id() const;
    int width() const;
    int height() const;
    // False once the connection to the server broke; the window then does
    // nothing at all.
    bool usable() const;
    // The private connection's socket, readable when events wait; -1 once
    // the connection broke.
    int connectionNumber() const;

    // Shows width() * height() RGBA pixels with one image transfer.
    void present(const std::uint8_t* rgba);

    // Hands every event waiting for this window to the receiver.
    void pumpEvents(X11WindowEvents& receiver);

    // While held, every move and button of the pointer comes to this window,
    // wherever the pointer is.
    void holdPointer();
    void releasePointer();

private:
    struct Parts;
    explicit X11Window(std::unique_ptr<Parts> parts);

    std::unique_ptr<Parts> parts_;
};

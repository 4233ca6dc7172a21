// Real input for a host window through the XTest extension: the server moves
// its pointer and presses buttons and keys exactly as a user's devices do, so
// the events reach whatever window is under the pointer (or holds it).
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

class HostWindow;

class PointerInput {
public:
    // Null with a reason when the server has no XTest.
    static std::unique_ptr<PointerInput> Create(const HostWindow& window, std::string& error);

    // Positions are pixels of the host window; they may lie outside it.
    void moveTo(int x, int y);
    // X button numbers: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
    void press(unsigned int button);
    void release(unsigned int button);
    void holdKey(KeySym key);
    void releaseKey(KeySym key);

private:
    explicit PointerInput(const HostWindow& window) : window_(window) {}
    // Each call returns once the server has acted on the event.
    void sent();

    const HostWindow& window_;
};

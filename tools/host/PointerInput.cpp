/*
 * Sends synthetic pointer and key events through XTest on the host window's display. Create
 * refuses a server without XTest, and each event method synchronises with the server before
 * returning, so a test can check the result straight after the call.
 */
#include "tools/host/PointerInput.h"

#include <X11/extensions/XTest.h>

#include "tools/host/HostWindow.h"

std::unique_ptr<PointerInput> PointerInput::Create(const HostWindow& window, std::string& error) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(window.display(), &eventBase, &errorBase, &major, &minor)) {
        error = "the X server has no XTest extension";
        return nullptr;
    }
    return std::unique_ptr<PointerInput>(new PointerInput(window));
}

void PointerInput::moveTo(int x, int y) {
    int screenX = 0, screenY = 0;
    // Window-relative pixels become root coordinates, which XTestFakeMotionEvent takes on the
    // default screen; CurrentTime sends the motion with no delay.
    window_.toScreen(x, y, screenX, screenY);
    XTestFakeMotionEvent(window_.display(), DefaultScreen(window_.display()), screenX, screenY, CurrentTime);
    sent();
}

void PointerInput::press(unsigned int button) {
    XTestFakeButtonEvent(window_.display(), button, True, CurrentTime);
    sent();
}

void PointerInput::release(unsigned int button) {
    XTestFakeButtonEvent(window_.display(), button, False, CurrentTime);
    sent();
}

void PointerInput::holdKey(KeySym key) {
    XTestFakeKeyEvent(window_.display(), XKeysymToKeycode(window_.display(), key), True, CurrentTime);
    sent();
}

void PointerInput::releaseKey(KeySym key) {
    XTestFakeKeyEvent(window_.display(), XKeysymToKeycode(window_.display(), key), False, CurrentTime);
    sent();
}

// XSync flushes the buffered request and waits for the server's reply; False keeps queued events
// for whoever reads them next.
void PointerInput::sent() { XSync(window_.display(), False); }

#include "gui/x11/X11Window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include "gui/x11/ButtonWord.h"
#include "gui/x11/PixelPacker.h"
#include "gui/x11/XConnection.h"
#include "gui/x11/XErrorTrap.h"

namespace {

constexpr long kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

struct ImageDeleter {
    // Frees the pixel buffer too, with free(), which is how it was allocated.
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImagePointer = std::unique_ptr<XImage, ImageDeleter>;

void Dispatch(const XEvent& event, X11WindowEvents& receiver) {
    switch (event.type) {
        case Expose:
            // The whole window is repainted, so only the last of a series counts.
            if (event.xexpose.count == 0) receiver.windowExposed();
            break;
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& button = event.xbutton;
            const bool press = event.type == ButtonPress;
            const auto word =
                ButtonWord(button.state, button.button, press ? PointerChange::Press : PointerChange::Release);
            if (!word) break;
            if (press)
                receiver.windowMouseDown(button.x, button.y, *word);
            else
                receiver.windowMouseUp(button.x, button.y, *word);
            break;
        }
        case MotionNotify: {
            const XMotionEvent& motion = event.xmotion;
            receiver.windowMouseMoved(motion.x, motion.y, *ButtonWord(motion.state, 0, PointerChange::Motion));
            break;
        }
        default: break;
    }
}

}  // namespace

struct X11Window::Parts {
    std::unique_ptr<XConnection> connection;
    Window window = None;
    GC gc = nullptr;
    ImagePointer image;  // the window's size, in its visual's format
    PixelPacker packer;
    bool pointerHeld = false;

    Display* display() const { return connection->display(); }
};

std::unique_ptr<X11Window> X11Window::Create(unsigned long parent, int width, int height) {
    if (parent == None || width <= 0 || height <= 0) return nullptr;
    auto connection = XConnection::Open();
    if (!connection) return nullptr;
    Display* display = connection->display();
    XErrorTrap trap(display);

    // The child shares the parent's visual and depth, which also proves the
    // parent exists.
    XWindowAttributes parentAttributes{};
    const Status known = XGetWindowAttributes(display, parent, &parentAttributes);
    if (!trap.sync() || !known || parentAttributes.visual->c_class != TrueColor) return nullptr;

    ImagePointer image(XCreateImage(display, parentAttributes.visual, static_cast<unsigned>(parentAttributes.depth),
                                    ZPixmap, 0, nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                    32, 0));
    if (!image) return nullptr;
    image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line), height));
    const auto packer = PixelPacker::For(*image);
    if (!image->data || !packer) return nullptr;

    // No background: the server never erases what the last paint left, so
    // the window shows no flicker between exposure and the next paint.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | kPointerEvents;
    const Window window =
        XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    XMapWindow(display, window);
    if (!trap.sync()) {
        // The server drops the rest with the connection; the GC is partly
        // Xlib's own memory.
        XFreeGC(display, gc);
        return nullptr;
    }
    return std::unique_ptr<X11Window>(
        new X11Window(std::unique_ptr<Parts>(new Parts{std::move(connection), window, gc, std::move(image), *packer})));
}

X11Window::X11Window(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

X11Window::~X11Window() {
    Display* display = parts_->display();
    XErrorTrap trap(display);
    if (usable()) {
        if (parts_->pointerHeld) XUngrabPointer(display, CurrentTime);
        // Fails harmlessly when the host destroyed its window (and ours) first.
        XDestroyWindow(display, parts_->window);
    }
    // Also frees Xlib's own record of the GC, so even on a broken connection.
    XFreeGC(display, parts_->gc);
    trap.sync();
}

unsigned long X11Window::id() const { return parts_->window; }
int X11Window::width() const { return parts_->image->width; }
int X11Window::height() const { return parts_->image->height; }
bool X11Window::usable() const { return !parts_->connection->lost(); }
int X11Window::connectionNumber() const { return usable() ? ConnectionNumber(parts_->display()) : -1; }

void X11Window::present(const std::uint8_t* rgba) {
    if (!rgba || !usable()) return;
    XImage& image = *parts_->image;
    parts_->packer.pack(rgba, image);
    XErrorTrap trap(parts_->display());
    XPutImage(parts_->display(), parts_->window, parts_->gc, &image, 0, 0, 0, 0, static_cast<unsigned>(image.width),
              static_cast<unsigned>(image.height));
    // Waiting for the server keeps paints from queueing up behind a slow one
    // and brings any error back inside the trap.
    trap.sync();
}

void X11Window::pumpEvents(X11WindowEvents& receiver) {
    while (usable()) {
        XEvent event;
        {
            // The handlers stay ours only while we talk to the server, not
            // while the receiver paints.
            XErrorTrap trap(parts_->display());
            if (XPending(parts_->display()) <= 0) return;
            XNextEvent(parts_->display(), &event);
        }
        if (event.xany.window == parts_->window) Dispatch(event, receiver);
    }
}

void X11Window::holdPointer() {
    if (parts_->pointerHeld || !usable()) return;
    // After a press the server already holds the pointer for us until the
    // last button is up; this grab keeps it until released explicitly.
    XErrorTrap trap(parts_->display());
    parts_->pointerHeld = XGrabPointer(parts_->display(), parts_->window, False, kPointerEvents, GrabModeAsync,
                                       GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
}

void X11Window::releasePointer() {
    if (!parts_->pointerHeld || !usable()) return;
    XErrorTrap trap(parts_->display());
    XUngrabPointer(parts_->display(), CurrentTime);
    trap.sync();
    parts_->pointerHeld = false;
}

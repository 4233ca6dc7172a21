/*
 * Opens its own X connection, creates and maps a plain top-level window and waits until it is
 * mapped, then lets a host list the window's children and read back its pixels as RGBA. Capture
 * turns each server pixel into bytes through the image's channel masks. The window can be
 * destroyed before the object; afterwards window_ is None and children and capture answer empty.
 */
#include "tools/host/HostWindow.h"

#include <X11/Xutil.h>

namespace {

// Scales a masked channel of a pixel to 0..255.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    // A zero mask gives 0 and also keeps the shift loop below from running forever.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long top = mask >> shift;
    // Example: mask 0xF800 has shift 11 and top 31, so a field of 31 becomes 255 and a field of 16
    // becomes 131.
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

std::unique_ptr<HostWindow> HostWindow::Create(int width, int height, std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "no X server at DISPLAY";
        return nullptr;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 0, 0, kBackground);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    // The editor's first exposure only comes once the parent is on screen.
    XEvent event;
    // Blocks on structure events of this window only, skipping others such as ConfigureNotify
    // until MapNotify arrives.
    do {
        XWindowEvent(display, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
    return std::unique_ptr<HostWindow>(new HostWindow(display, window, width, height));
}

HostWindow::HostWindow(Display* display, Window window, int width, int height)
    : display_(display), window_(window), width_(width), height_(height) {}

HostWindow::~HostWindow() {
    destroy();
    XCloseDisplay(display_);
}

std::vector<Window> HostWindow::children() const {
    if (window_ == None) return {};
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree hands back a list allocated by Xlib; it is copied into a vector and then freed.
    if (!XQueryTree(display_, window_, &root, &parent, &children, &count)) return {};
    std::vector<Window> list(children, children + count);
    if (children) XFree(children);
    return list;
}

std::vector<std::uint8_t> HostWindow::capture(int x, int y, int width, int height) const {
    if (window_ == None) return {};
    XImage* image = XGetImage(display_, window_, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* out = rgba.data();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column, out += 4) {
            const unsigned long pixel = XGetPixel(image, column, row);
            out[0] = Channel(pixel, image->red_mask);
            out[1] = Channel(pixel, image->green_mask);
            out[2] = Channel(pixel, image->blue_mask);
            out[3] = 255;
        }
    }
    XDestroyImage(image);
    return rgba;
}

void HostWindow::toScreen(int x, int y, int& screenX, int& screenY) const {
    Window child = None;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &screenX, &screenY, &child);
}

void HostWindow::destroy() {
    if (window_ == None) return;
    XDestroyWindow(display_, window_);
    // XSync makes the destruction reach the server before returning, so a following query already
    // sees the window and its children gone.
    XSync(display_, False);
    window_ = None;
}

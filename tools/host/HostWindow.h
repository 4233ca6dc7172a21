// The host's own top-level window, on the host's own X connection, as a DAW
// gives it to a plug-in's editor; it can tell what the editor put inside it.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HostWindow {
public:
    // Mapped at (0, 0) of the screen, filled with kBackground. Null with a
    // reason when there is no X server.
    static std::unique_ptr<HostWindow> Create(int width, int height, std::string& error);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Shows where no editor pixel lies: a colour the editor never paints.
    static constexpr std::uint32_t kBackground = 0x306090;

    Display* display() const { return display_; }
    Window id() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The windows inside it right now, as the server sees them.
    std::vector<Window> children() const;
    // What the screen shows in a rectangle of the window, children
    // included, as RGBA bytes, row-major; empty when the window is gone.
    std::vector<std::uint8_t> capture(int x, int y, int width, int height) const;
    // Screen position of a pixel of the window.
    void toScreen(int x, int y, int& screenX, int& screenY) const;
    // Destroys the window and so everything inside it, as a host that
    // closes its window before the plug-in's editor.
    void destroy();

private:
    HostWindow(Display* display, Window window, int width, int height);

    Display* display_;
    Window window_;
    int width_;
    int height_;
};

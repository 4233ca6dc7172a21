/*
 * Adapts an X11Window to the FrameBackend interface. The back end owns the window and acts as its
 * event receiver, turning exposure into frame invalidation and pointer callbacks into the frame's
 * mouse calls with double coordinates. Events reach the frame only when it calls pumpEvents after
 * attach. The handlers rely on frame_ being set, and the guard in pumpEvents ensures it.
 */
#include "gui/x11/X11FrameBackend.h"

#include <cstdint>

#include "gui/CFrame.h"
#include "gui/x11/X11Window.h"

namespace {

class X11FrameBackend : public FrameBackend, private X11WindowEvents {
public:
    explicit X11FrameBackend(std::unique_ptr<X11Window> window) : window_(std::move(window)) {}

    void attach(CFrame* frame) override { frame_ = frame; }
    // Exposure and invalidation alike are painted at the frame's next idle,
    // with everything the window had waiting already handled.
    bool requestPaint() override { return false; }

    void present(const std::uint8_t* rgba, int width, int height) override {
        // A picture of any other size than the window's image is dropped, because the image buffer
        // is allocated once when the window is created.
        if (width == window_->width() && height == window_->height()) window_->present(rgba);
    }

    void captureMouse() override { window_->holdPointer(); }
    void releaseMouse() override { window_->releasePointer(); }

    void pumpEvents() override {
        if (frame_) window_->pumpEvents(*this);
    }

    std::uintptr_t nativeWindow() const override { return window_->id(); }
    int eventDescriptor() const override { return window_->connectionNumber(); }

private:
    void windowExposed() override { frame_->invalidate(); }
    void windowMouseDown(int x, int y, std::int32_t buttons) override { frame_->onMouseDown(Point(x, y), buttons); }
    void windowMouseUp(int x, int y, std::int32_t buttons) override { frame_->onMouseUp(Point(x, y), buttons); }
    void windowMouseMoved(int x, int y, std::int32_t buttons) override { frame_->onMouseMoved(Point(x, y), buttons); }

    static CPoint Point(int x, int y) { return CPoint{double(x), double(y)}; }

    std::unique_ptr<X11Window> window_;
    CFrame* frame_ = nullptr;
};

}  // namespace

std::unique_ptr<FrameBackend> CreateX11FrameBackend(void* parent, int width, int height) {
    // The host's window id arrives carried in a pointer and is turned back into an integer XID.
    const auto id = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(parent));
    auto window = X11Window::Create(id, width, height);
    if (!window) return nullptr;
    return std::make_unique<X11FrameBackend>(std::move(window));
}

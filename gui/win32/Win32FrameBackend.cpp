#include "gui/win32/Win32FrameBackend.h"

#include <windowsx.h>

#include <cstdio>
#include <string>

#include "gui/CFrame.h"
#include "gui/win32/Win32ButtonWord.h"

namespace {

std::string ClassName(HMODULE module) {
    char name[40];
    std::snprintf(name, sizeof name, "Plugin%p", static_cast<void*>(module));
    return name;
}

bool IsPress(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_XBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_XBUTTONDBLCLK: return true;
        default: return false;
    }
}

bool IsRelease(UINT message) {
    return message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP || message == WM_XBUTTONUP;
}

bool IsDoubleClick(UINT message) {
    return message == WM_LBUTTONDBLCLK || message == WM_MBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
           message == WM_XBUTTONDBLCLK;
}

bool IsXButton(UINT message) {
    return message == WM_XBUTTONDOWN || message == WM_XBUTTONUP || message == WM_XBUTTONDBLCLK;
}

}  // namespace

std::unique_ptr<Win32FrameBackend> Win32FrameBackend::Create(HWND parent, int width, int height, HMODULE module) {
    if (!IsWindow(parent) || width <= 0 || height <= 0) return nullptr;

    const std::string className = ClassName(module);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Once per process: a later editor, or a reload of the DLL at the same
    // address, finds the class already there.
    if (!GetClassInfoExA(module, className.c_str(), &windowClass)) {
        windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &Win32FrameBackend::WindowProc;
        windowClass.hInstance = module;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = nullptr;  // every paint covers the whole window
        windowClass.lpszClassName = className.c_str();
        if (!RegisterClassExA(&windowClass)) return nullptr;
    }

    std::unique_ptr<Win32FrameBackend> backend(new Win32FrameBackend);
    // WM_NCCREATE links the window to the back end before any other message.
    CreateWindowExA(0, className.c_str(), "Window", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                    width, height, parent, nullptr, module, backend.get());
    if (!backend->window_) return nullptr;
    return backend;
}

Win32FrameBackend::~Win32FrameBackend() {
    if (!window_) return;
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

bool Win32FrameBackend::requestPaint() {
    if (!window_) return false;
    InvalidateRect(window_, nullptr, FALSE);
    return true;
}

void Win32FrameBackend::present(const std::uint8_t* rgba, int width, int height) {
    if (!window_ || !rgba || width <= 0 || height <= 0) return;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    bgrx_.resize(count * 4);  // allocates only when the picture grows
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* in = rgba + 4 * i;
        std::uint8_t* out = bgrx_.data() + 4 * i;
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 0;
    }

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows top to bottom, as the frame keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    const HDC dc = paintDC_ ? paintDC_ : GetDC(window_);
    SetDIBitsToDevice(dc, 0, 0, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), bgrx_.data(), &info,
                      DIB_RGB_COLORS);
    if (!paintDC_) ReleaseDC(window_, dc);
}

void Win32FrameBackend::captureMouse() {
    if (!window_) return;
    holding_ = true;
    SetCapture(window_);
}

void Win32FrameBackend::releaseMouse() {
    // Cleared first: ReleaseCapture reports WM_CAPTURECHANGED at once.
    holding_ = false;
    if (window_ && GetCapture() == window_) ReleaseCapture();
}

void Win32FrameBackend::pumpEvents() {
    if (window_) UpdateWindow(window_);
}

LRESULT CALLBACK Win32FrameBackend::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* backend = static_cast<Win32FrameBackend*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        backend->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(backend));
    }
    auto* backend = reinterpret_cast<Win32FrameBackend*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!backend) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The host destroyed its window, and this one with it.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        backend->window_ = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return backend->handle(message, wParam, lParam);
}

LRESULT Win32FrameBackend::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return 1;  // the paint covers every pixel: no flicker
    if (message == WM_PAINT) {
        paint();
        return 0;
    }
    if (message == WM_CAPTURECHANGED) {
        endPressElsewhere();
        return 0;
    }
    const bool press = IsPress(message);
    const bool release = IsRelease(message);
    if (!press && !release && message != WM_MOUSEMOVE) return DefWindowProcA(window_, message, wParam, lParam);

    if (frame_) {
        // Negative or beyond the size while the mouse is held.
        const CPoint where{double(GET_X_LPARAM(lParam)), double(GET_Y_LPARAM(lParam))};
        const bool alt = GetKeyState(VK_MENU) < 0;
        const std::int32_t buttons = Win32ButtonWord(GET_KEYSTATE_WPARAM(wParam), alt, IsDoubleClick(message));
        if (press)
            frame_->onMouseDown(where, buttons);
        else if (release)
            frame_->onMouseUp(where, buttons);
        else
            frame_->onMouseMoved(where, buttons);
    }
    // The extra buttons' messages want TRUE when handled.
    return IsXButton(message) ? TRUE : 0;
}

// Another window took the mouse in the middle of a press (a dialog, the
// host): the release will never come here, so the press ends now, or the
// view would go on taking plain moves for a drag.
void Win32FrameBackend::endPressElsewhere() {
    if (!holding_ || !frame_) return;
    POINT where{};
    GetCursorPos(&where);
    ScreenToClient(window_, &where);
    const WPARAM keys = (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0);
    frame_->onMouseUp({double(where.x), double(where.y)}, Win32ButtonWord(keys, GetKeyState(VK_MENU) < 0, false));
}

void Win32FrameBackend::paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    if (frame_) {
        paintDC_ = dc;
        frame_->paint();
        paintDC_ = nullptr;
    }
    EndPaint(window_, &paint);
}

/*
 * Chooses the window back end at compile time: a Win32 child window in the plug-in's module on
 * Windows, an X11 one elsewhere, and the headless parent skips both.
 */
#include "gfx/FrameBackendFactory.h"

#include "gui/HeadlessBackend.h"

#if defined(_WIN32)
#include "gui/win32/Win32FrameBackend.h"
#include "runtime/ModuleHandleWin32.h"
#else
#include "gui/x11/X11FrameBackend.h"
#endif

std::unique_ptr<FrameBackend> CreateFrameBackend(void* parent, int width, int height) {
    if (parent == HeadlessParent()) return std::make_unique<HeadlessBackend>();
#if defined(_WIN32)
    return Win32FrameBackend::Create(static_cast<HWND>(parent), width, height, PluginModule());
#else
    return CreateX11FrameBackend(parent, width, height);
#endif
}

// The frame back end for X11 hosts: the editor's frame shown in a child of
// the host's window (gui/x11/X11Window.h), its window's events handed to the
// frame from the frame's idle. Kept free of Xlib's headers, whose macros
// clash with ordinary C++ names.
#pragma once

#include <memory>

#include "gui/FrameBackend.h"

// `parent` carries the host's X window id, as effEditOpen hands it over.
// Null when no window can be made there (see X11Window::Create).
std::unique_ptr<FrameBackend> CreateX11FrameBackend(void* parent, int width, int height);

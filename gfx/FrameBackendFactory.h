// Picks the back end for an editor window: the one place that knows which
// platform windows exist.
#pragma once

#include <memory>

#include "gui/FrameBackend.h"

// A back end whose window is a child of `parent` at (0, 0) with that size;
// a headless one for HeadlessParent() (gui/HeadlessBackend.h). Null when no
// window can be made there.
std::unique_ptr<FrameBackend> CreateFrameBackend(void* parent, int width, int height);

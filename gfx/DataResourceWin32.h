// Resources of type "DATA" carried by a Windows module (the editor's
// pictures, numbered like the images).
#pragma once

#include <windows.h>

#include <cstddef>

struct DataResource {
    const unsigned char* bytes = nullptr;  // valid while the module stays loaded
    std::size_t size = 0;
};

// The resource numbered `number`, or an empty one when the module has none.
// Numbers outside 0..65535 can't name a resource and find nothing.
DataResource FindDataResource(HMODULE module, int number);

// A DLL built from the runtime like the plug-in, reporting what the runtime
// takes for its own module: the folder and the pictures.
#include <algorithm>
#include <cstring>
#include <string>

#include "gfx/ResourceImages.h"
#include "runtime/Platform.h"

extern "C" __declspec(dllexport) void ProbeModuleDirectory(char* out, int size) {
    const std::string folder = ModuleDirectory();
    if (!out || size <= 0) return;
    const std::size_t length = std::min(folder.size(), std::size_t(size - 1));
    std::memcpy(out, folder.data(), length);
    out[length] = '\0';
}

extern "C" __declspec(dllexport) bool ProbeResourceImage(int number, const unsigned char** data, std::size_t* size) {
    return LoadResourceImageBytes(number, *data, *size);
}

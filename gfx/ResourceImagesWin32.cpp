// The pictures as resources of type "DATA" in the plug-in DLL (embedded by
// resources/spindrel.rc).
#include "gfx/ResourceImages.h"

#include "gfx/DataResourceWin32.h"
#include "runtime/ModuleHandleWin32.h"

bool LoadResourceImageBytes(int number, const unsigned char*& data, std::size_t& size) {
    const DataResource resource = FindDataResource(PluginModule(), number);
    if (!resource.bytes) return false;
    data = resource.bytes;
    size = resource.size;
    return true;
}

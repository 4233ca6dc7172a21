// Windows tells a DLL its own module handle only here; the runtime needs it
// for the plug-in's folder and its embedded pictures.
#include <windows.h>

#include "runtime/ModuleHandleWin32.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        SetPluginModule(instance);
        // Nothing here cares about threads coming and going.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

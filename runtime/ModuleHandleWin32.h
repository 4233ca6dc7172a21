// The Windows module this code lives in: the plug-in DLL once Windows has
// handed it its handle, otherwise the program the code is linked into.
#pragma once

#include <windows.h>

HMODULE PluginModule();

// Called once by DllMain when the DLL is attached.
void SetPluginModule(HMODULE module);

#include "runtime/ModuleHandleWin32.h"

namespace {

HMODULE pluginModule = nullptr;

}  // namespace

HMODULE PluginModule() {
    // Without a DllMain call the code is part of an executable (the unit
    // tests), whose own module is the right answer.
    return pluginModule ? pluginModule : GetModuleHandleA(nullptr);
}

void SetPluginModule(HMODULE module) { pluginModule = module; }

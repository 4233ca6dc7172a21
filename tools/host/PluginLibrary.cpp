/*
 * Loads a plug-in binary with the platform's loader and keeps its handle until the object is
 * destroyed, so symbols looked up through entryPoint stay valid for the object's lifetime; Load is
 * the only way to build one, so every object holds a handle that loaded.
 */
#include "tools/host/PluginLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

std::unique_ptr<PluginLibrary> PluginLibrary::Load(const std::string& path, std::string& error) {
#if defined(_WIN32)
    HMODULE handle = LoadLibraryA(path.c_str());
    if (!handle) {
        error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
#else
    // RTLD_NOW resolves every undefined symbol at load time, so a missing dependency fails here
    // with dlerror's reason instead of at the first call; RTLD_LOCAL keeps the plug-in's symbols
    // from resolving libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : "cannot load " + path;
        return nullptr;
    }
#endif
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(reinterpret_cast<void*>(handle), path));
}

PluginLibrary::~PluginLibrary() {
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

VstPluginMainProc PluginLibrary::entryPoint(const char* name) const {
#if defined(_WIN32)
    return reinterpret_cast<VstPluginMainProc>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    return reinterpret_cast<VstPluginMainProc>(dlsym(handle_, name));
#endif
}

VstPluginMainProc PluginLibrary::mainEntryPoint() const {
    if (VstPluginMainProc entry = entryPoint("VSTPluginMain")) return entry;
    return entryPoint("main");
}

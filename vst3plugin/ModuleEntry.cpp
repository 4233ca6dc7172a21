// The module's entry points: GetPluginFactory on every platform, with
// ModuleEntry / ModuleExit (Linux) or InitDll / ExitDll (Windows) around it.
// Hosts may call the entry and exit pairs more than once; the module keeps
// one reference to its factory from the first entry (or the first
// GetPluginFactory) until the last exit.
#include <mutex>
#include <new>

#include "vst3/PluginFactory.h"
#include "vst3plugin/Factory.h"

namespace {

struct ModuleState {
    std::mutex lock;
    int entries = 0;
    Factory* factory = nullptr;  // the module's own reference
};

ModuleState& TheModule() {
    static ModuleState module;
    return module;
}

bool Enter() {
    ModuleState& module = TheModule();
    const std::lock_guard<std::mutex> hold(module.lock);
    ++module.entries;
    return true;
}

bool Leave() {
    ModuleState& module = TheModule();
    const std::lock_guard<std::mutex> hold(module.lock);
    if (module.entries == 0) return false;
    if (--module.entries == 0 && module.factory != nullptr) {
        // Hosts still holding the factory keep it alive through their own references.
        module.factory->release();
        module.factory = nullptr;
    }
    return true;
}

}  // namespace

VST3_EXPORT Steinberg::IPluginFactory* GetPluginFactory() {
    ModuleState& module = TheModule();
    const std::lock_guard<std::mutex> hold(module.lock);
    if (module.factory == nullptr) module.factory = new (std::nothrow) Factory;
    if (module.factory == nullptr) return nullptr;
    module.factory->addRef();
    return module.factory;
}

#if defined(_WIN32)
VST3_EXPORT bool InitDll() { return Enter(); }
VST3_EXPORT bool ExitDll() { return Leave(); }
#else
VST3_EXPORT bool ModuleEntry(void*) { return Enter(); }
VST3_EXPORT bool ModuleExit() { return Leave(); }
#endif

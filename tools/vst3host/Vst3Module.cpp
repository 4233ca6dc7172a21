/*
 * Finds the platform binary inside a VST 3 bundle folder, loads it with the OS loader and runs the
 * module's entry call. It then fetches the plug-in factory and gives it the host context when the
 * factory supports IPluginFactory3. Load builds the path, opens the library and hands the handle
 * to a new Vst3Module whose enter() does the rest. A failure at any step returns null with a
 * reason, and the object's destructor undoes what had been done. The destructor releases the
 * factory, makes the exit call only after a successful entry, then unloads the binary.
 */
#include "tools/vst3host/Vst3Module.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

using namespace Steinberg;

namespace {

#if defined(_WIN32)
constexpr char kArchitectureFolder[] = "x86_64-win";
constexpr char kBinaryExtension[] = ".vst3";
constexpr char kEntryName[] = "InitDll";
constexpr char kExitName[] = "ExitDll";
#else
constexpr char kArchitectureFolder[] = "x86_64-linux";
constexpr char kBinaryExtension[] = ".so";
constexpr char kEntryName[] = "ModuleEntry";
constexpr char kExitName[] = "ModuleExit";
#endif
constexpr char kBundleExtension[] = ".vst3";

// Trailing separators are dropped, but a path of a single character such as "/" is kept as it is.
std::string StripSlashes(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

}  // namespace

std::string Vst3Module::BinaryPath(const std::string& bundle) {
    const std::string folder = StripSlashes(bundle);
    // With no separator, find_last_of gives npos and npos + 1 wraps to 0, so the whole folder
    // string becomes the name.
    std::string name = folder.substr(folder.find_last_of("/\\") + 1);
    const std::size_t extension = sizeof kBundleExtension - 1;
    // The suffix is removed only when something precedes it, so a name of exactly ".vst3" stays
    // whole. For "/plugins/Echo.vst3/" on Linux the result is
    // "/plugins/Echo.vst3/Contents/x86_64-linux/Echo.so".
    if (name.size() > extension && name.compare(name.size() - extension, extension, kBundleExtension) == 0)
        name.resize(name.size() - extension);
    return folder + "/Contents/" + kArchitectureFolder + "/" + name + kBinaryExtension;
}

std::unique_ptr<Vst3Module> Vst3Module::Load(const std::string& bundle, std::string& error) {
    const std::string path = BinaryPath(bundle);
#if defined(_WIN32)
    HMODULE handle = LoadLibraryA(path.c_str());
    if (!handle) {
        error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
#else
    // RTLD_NOW resolves every undefined symbol now, so a missing dependency fails here rather than
    // during a later call. RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        // dlerror can answer null, in which case a message naming the path is used instead.
        error = reason ? reason : "cannot load " + path;
        return nullptr;
    }
#endif
    std::unique_ptr<Vst3Module> module(new Vst3Module(reinterpret_cast<void*>(handle), path));
    // When enter fails, `module` is destroyed here, so the library is still unloaded and the exit
    // call made only if the entry succeeded.
    if (!module->enter(error)) return nullptr;
    return module;
}

Vst3Module::Vst3Module(void* handle, std::string path)
    : handle_(handle), path_(std::move(path)), context_(IPtr<HostApplication>::adopt(HostApplication::Make())) {}

bool Vst3Module::enter(std::string& error) {
#if defined(_WIN32)
    // Optional on Windows: a host calls it when the module has it.
    if (const auto entry = reinterpret_cast<InitDllProc>(symbol(kEntryName))) {
        if (!entry()) {
            error = std::string(kEntryName) + " refused " + path_;
            return false;
        }
        entered_ = true;
    }
#else
    // Required on Linux: hosts refuse a module without it.
    const auto entry = reinterpret_cast<ModuleEntryProc>(symbol(kEntryName));
    if (!entry || !reinterpret_cast<ModuleExitProc>(symbol(kExitName))) {
        error = path_ + " lacks ModuleEntry or ModuleExit";
        return false;
    }
    // The entry gets the library handle.
    if (!entry(handle_)) {
        error = std::string(kEntryName) + " refused " + path_;
        return false;
    }
    entered_ = true;
#endif
    const auto getFactory = reinterpret_cast<GetFactoryProc>(symbol("GetPluginFactory"));
    if (!getFactory) {
        error = path_ + " exports no GetPluginFactory";
        return false;
    }
    // adopt takes the reference GetPluginFactory returns without adding another, so factory_ holds
    // exactly that one.
    factory_ = IPtr<IPluginFactory>::adopt(getFactory());
    if (!factory_) {
        error = "GetPluginFactory of " + path_ + " gave no factory";
        return false;
    }
    // query gives an empty pointer for factories without IPluginFactory3, and those simply get no
    // host context.
    if (const auto factory3 = IPtr<IPluginFactory3>::query(factory_.get()))
        factory3->setHostContext(static_cast<Vst::IHostApplication*>(context_.get()));
    return true;
}

Vst3Module::~Vst3Module() {
    // The factory's code lives in the library, so it is released before the exit call and the
    // unload.
    factory_.reset();
    if (entered_) {
        // The exit symbol is looked up again here; entered_ ensures it runs only after an entry
        // that succeeded.
        if (const auto exit = reinterpret_cast<ExitDllProc>(symbol(kExitName))) exit();
    }
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

void* Vst3Module::symbol(const char* name) const {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
}

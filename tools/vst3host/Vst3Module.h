// A VST 3 bundle loaded into this process as a DAW loads it: the binary
// inside Contents/<architecture>/, its entry call (ModuleEntry on Linux,
// InitDll on Windows), its factory with the host context set; on
// destruction the factory released, the exit call made and the binary
// unloaded.
#pragma once

#include <memory>
#include <string>

#include "tools/vst3host/HostApplication.h"
#include "vst3/IPtr.h"
#include "vst3/PluginFactory.h"

class Vst3Module {
public:
    // The binary a host loads from `bundle` (a folder NAME.vst3) on this platform.
    static std::string BinaryPath(const std::string& bundle);
    // Null with a reason in `error` when the bundle can't be loaded or gives no factory.
    static std::unique_ptr<Vst3Module> Load(const std::string& bundle, std::string& error);
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    Steinberg::IPluginFactory* factory() const { return factory_.get(); }
    // The host context the module and its objects get.
    HostApplication& context() const { return *context_.get(); }
    // An exported symbol by name, or null.
    void* symbol(const char* name) const;

    // A new object of class `cid` as interface I, or empty.
    template <class I>
    Steinberg::IPtr<I> create(const Steinberg::Uid& cid) const {
        void* made = nullptr;
        if (factory_->createInstance(cid.bytes, I::iid.bytes, &made) != Steinberg::kResultOk || made == nullptr)
            return {};
        return Steinberg::IPtr<I>::adopt(static_cast<I*>(made));
    }

private:
    Vst3Module(void* handle, std::string path);
    // False with a reason when the entry call or the factory fails.
    bool enter(std::string& error);

    void* handle_;
    const std::string path_;
    bool entered_ = false;
    Steinberg::IPtr<HostApplication> context_;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory_;
};

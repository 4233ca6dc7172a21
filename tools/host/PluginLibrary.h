// A plug-in binary loaded into this process (dlopen / LoadLibrary), unloaded
// when the object goes.
#pragma once

#include <memory>
#include <string>

#include "vst/vst_abi.h"

class PluginLibrary {
public:
    // Null with a reason in `error` when the file can't be loaded.
    static std::unique_ptr<PluginLibrary> Load(const std::string& path, std::string& error);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // An exported entry point by name ("VSTPluginMain", "main", "MAIN"), or null.
    VstPluginMainProc entryPoint(const char* name) const;
    // VSTPluginMain, falling back to main as hosts do.
    VstPluginMainProc mainEntryPoint() const;
    const std::string& path() const { return path_; }

private:
    PluginLibrary(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
    void* handle_;
    std::string path_;
};

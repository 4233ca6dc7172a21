// The built plug-in loaded into this process with one instance created, as a
// host does it. The tool never links the effect's code: everything it does to
// the sound goes through this binary.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginLibrary.h"

class PluginSession {
public:
    // The plug-in at `path`, or when empty the default one. Fails with a
    // ToolError naming the file when it is missing, cannot be loaded or gives
    // no instance.
    explicit PluginSession(const std::string& path);
    HostedPlugin& plugin() { return *plugin_; }
    const std::string& path() const { return library_->path(); }

    // Starts the noise from `seed` (our vendor request); before the instance
    // is started. False when the plug-in does not take it.
    bool setNoiseSeed(std::uint32_t seed);

private:
    std::unique_ptr<PluginLibrary> library_;  // outlives the instance
    std::unique_ptr<HostedPlugin> plugin_;
};

// The plug-in binary this program uses unless told otherwise: spindrel.so
// (spindrel.dll on Windows) beside it in the build folder, else where
// `cmake --install` put it (../lib/vst from the program), else in ~/.vst.
std::string DefaultPluginPath();

// The built plug-in loaded into this process with one instance created, as a
// host does it. The tool never links the effect's code: everything it does to
// the sound goes through this binary.
#pragma once

#include <memory>
#include <string>

#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginLibrary.h"

class Arguments;

class PluginSession {
public:
    // Fails with a ToolError naming the file when it is missing, cannot be
    // loaded or gives no instance.
    explicit PluginSession(const std::string& path);
    HostedPlugin& plugin() { return *plugin_; }
    const std::string& path() const { return library_->path(); }

private:
    std::unique_ptr<PluginLibrary> library_;  // outlives the instance
    std::unique_ptr<HostedPlugin> plugin_;
};

// The plug-in binary beside this executable: spindrel.so, spindrel.dll on Windows.
std::string DefaultPluginPath();
// The path given with --plugin, or the default.
std::string PluginPathOption(const Arguments& arguments);

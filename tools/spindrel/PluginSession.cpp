#include "tools/spindrel/PluginSession.h"

#include <filesystem>

#include "tools/spindrel/Arguments.h"
#include "tools/spindrel/ToolError.h"
#include "tools/spindrel/ToolPlatform.h"

namespace {

#if defined(_WIN32)
constexpr const char* kPluginFileName = "spindrel.dll";
#else
constexpr const char* kPluginFileName = "spindrel.so";
#endif

}  // namespace

PluginSession::PluginSession(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw ToolError("plug-in not found: " + path + " (build the spindrel target, or give --plugin PATH)");
    std::string reason;
    library_ = PluginLibrary::Load(path, reason);
    if (!library_) throw ToolError("cannot load the plug-in: " + reason);
    plugin_ = HostedPlugin::Create(*library_, HostSettings{}, reason);
    if (!plugin_) throw ToolError(reason);
}

std::string DefaultPluginPath() { return (ExecutablePath().parent_path() / kPluginFileName).string(); }

std::string PluginPathOption(const Arguments& arguments) {
    const std::optional<std::string> given = arguments.text("plugin");
    return given ? *given : DefaultPluginPath();
}

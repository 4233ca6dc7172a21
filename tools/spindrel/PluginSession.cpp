/*
 * Loads the plug-in binary from the given path, or from the first default location that exists,
 * and creates one hosted instance from it. The library is loaded before the instance is created.
 * The constructor throws ToolError at the first step that fails, so a constructed session holds
 * both. The noise-seed request goes through the instance's dispatcher.
 */
#include "tools/spindrel/PluginSession.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tools/spindrel/ToolError.h"
#include "tools/spindrel/ToolPlatform.h"
#include "vst/SpindrelExtensions.h"

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
constexpr const char* kPluginFileName = "spindrel.dll";
#else
constexpr const char* kPluginFileName = "spindrel.so";
#endif

}  // namespace

PluginSession::PluginSession(const std::string& given) {
    // An empty path selects the default. The default may name a missing file, which the check
    // below reports with its path.
    const std::string path = given.empty() ? DefaultPluginPath() : given;
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        throw ToolError("plug-in not found: " + path + " (build the spindrel target, or give --plugin PATH)");
    std::string reason;
    library_ = PluginLibrary::Load(path, reason);
    if (!library_) throw ToolError("cannot load the plug-in: " + reason);
    plugin_ = HostedPlugin::Create(*library_, HostSettings{}, reason);
    if (!plugin_) throw ToolError(reason);
}

bool PluginSession::setNoiseSeed(std::uint32_t seed) {
    return plugin_->dispatch(effVendorSpecific, kSpindrelNoiseSeedTag, static_cast<VstIntPtr>(seed)) == 1;
}

std::string DefaultPluginPath() {
    const fs::path folder = ExecutablePath().parent_path();
    std::vector<fs::path> candidates{folder / kPluginFileName, folder / ".." / "lib" / "vst" / kPluginFileName};
    if (const char* home = std::getenv("HOME")) candidates.push_back(fs::path(home) / ".vst" / kPluginFileName);
    std::error_code error;
    for (const fs::path& candidate : candidates)
        if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
    // When no candidate exists, the one beside the executable is returned, so the not-found
    // message names the build location.
    return candidates.front().string();
}

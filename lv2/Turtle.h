// The bundle's description in Turtle, written from the port table and from
// the effect's own slider table (read through a hosted instance), so the
// .ttl files a host reads never drift from the code that runs.
#pragma once

#include <string>

class HostedEffect;

// manifest.ttl: the plug-in and its UI, both in `binary`, described in `description`.
std::string ManifestTurtle(const std::string& binary, const std::string& description);

// The plug-in's description: ports with the names VST hosts show, the
// sliders' ranges and defaults, the latency port, state and the UI.
std::string PluginTurtle(HostedEffect& effect);

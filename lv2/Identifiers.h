// The names hosts and saved projects know the LV2 plug-in by. They never
// change: a project saved today must find the plug-in, its UI and its state
// in every later build.
#pragma once

namespace lv2ids {

constexpr char kPluginUri[] = "urn:qovantrix:spindrel";
constexpr char kUiUri[] = "urn:qovantrix:spindrel#ui";
// The state property holding the effect's chunk: the VST 2.4 one, byte for byte.
constexpr char kStateChunkUri[] = "urn:qovantrix:spindrel#chunk";

}  // namespace lv2ids

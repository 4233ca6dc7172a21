/*
 * Makes started VST instances of the built library and counts them in vstMade, so AlignNoiseSeeds
 * can make and drop instances of whichever binary is behind until both have made the same number.
 */
#include "tests/lv2/VstTwin.h"

#include <gtest/gtest.h>

#include "tests/BuiltPlugin.h"

namespace {

constexpr VstInt32 kVstBlockSize = 512;
int vstMade = 0;

}  // namespace

std::unique_ptr<HostedPlugin> MakeVstTwin(float sampleRate) {
    std::string error;
    auto plugin = HostedPlugin::Create(BuiltPluginLibrary(), HostSettings{}, error);
    EXPECT_TRUE(plugin) << error;
    if (!plugin) return nullptr;
    ++vstMade;
    plugin->start(sampleRate, kVstBlockSize);
    return plugin;
}

void AlignNoiseSeeds(LilvHost& host) {
    constexpr double kAnyRate = 44100;
    // Each throwaway LV2 instance raises Lv2Instance::made(); a failed one ends the loop early.
    while (Lv2Instance::made() < vstMade) {
        const Lv2Instance dropped(host, kAnyRate);
        if (!dropped.get()) return;  // the tests using it fail on their own instance
    }
    while (vstMade < Lv2Instance::made())
        if (!MakeVstTwin(static_cast<float>(kAnyRate))) return;
}

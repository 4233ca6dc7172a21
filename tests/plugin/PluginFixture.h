// Loads the built plug-in binary once and gives each test a fresh instance,
// created and driven the way a DAW does it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effect/Sliders.h"
#include "tests/BuiltPlugin.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginLibrary.h"

class PluginTest : public ::testing::Test {
protected:
    static PluginLibrary& Library() { return BuiltPluginLibrary(); }

    std::unique_ptr<HostedPlugin> Instance(const HostSettings& settings = {}) {
        std::string error;
        auto plugin = HostedPlugin::Create(Library(), settings, error);
        EXPECT_TRUE(plugin) << error;
        return plugin;
    }
};

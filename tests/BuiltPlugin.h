// The built plug-in binary, loaded once per test program, as a DAW loads it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tools/host/PluginLibrary.h"

inline PluginLibrary& BuiltPluginLibrary() {
    static std::unique_ptr<PluginLibrary> library = [] {
        std::string error;
        auto loaded = PluginLibrary::Load(SPINDREL_PLUGIN_PATH, error);
        if (!loaded) ADD_FAILURE() << error;
        return loaded;
    }();
    return *library;
}

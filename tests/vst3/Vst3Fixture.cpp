/*
 * Loads the built VST 3 bundle once per test program, converts between UTF-16 and 8-bit text, and
 * makes instances of both the VST 3 and the VST 2.4 binaries for the tests. The file-local
 * vstTwinsMade counts the VST 2.4 instances made here, and AlignNoiseSeeds compares it with
 * Vst3Plugin::made() so both counts can be levelled before sound is compared.
 */
#include "tests/vst3/Vst3Fixture.h"

#include "tests/BuiltPlugin.h"

namespace {

int vstTwinsMade = 0;

}  // namespace

Vst3Module* BuiltModule() {
    // The static is initialised on the first call only, so a failed load is reported once and
    // every later call returns null.
    static std::unique_ptr<Vst3Module> module = [] {
        std::string error;
        auto loaded = Vst3Module::Load(SPINDREL_VST3_BUNDLE, error);
        if (!loaded) ADD_FAILURE() << error;
        return loaded;
    }();
    return module.get();
}

std::string Narrow(const char16_t* text) {
    std::string narrow;
    // Each UTF-16 unit is truncated to one char, and a null pointer gives an empty string.
    for (; text && *text; ++text) narrow.push_back(static_cast<char>(*text));
    return narrow;
}

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::unique_ptr<Vst3Plugin> Vst3Test::Plugin(Connection connection) {
    std::string error;
    auto plugin = Vst3Plugin::Create(Module(), error, connection);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

std::unique_ptr<HostedPlugin> Vst3Test::VstTwin(float sampleRate, std::int32_t maxBlock) {
    std::string error;
    auto plugin = HostedPlugin::Create(BuiltPluginLibrary(), HostSettings{}, error);
    EXPECT_TRUE(plugin) << error;
    if (!plugin) return nullptr;
    // Counted only when creation succeeds, so the count matches the instances that exist for
    // AlignNoiseSeeds.
    ++vstTwinsMade;
    plugin->start(sampleRate, maxBlock);
    return plugin;
}

void Vst3Test::AlignNoiseSeeds() {
    constexpr float kAnyRate = 44100;
    constexpr std::int32_t kAnyBlock = 512;
    // For example, with 2 VST 3 instances made and 4 twins made, two more plugins are created,
    // each dropped at once.
    while (Vst3Plugin::made() < vstTwinsMade)
        if (!Plugin()) return;  // the test fails on its own instance
    while (vstTwinsMade < Vst3Plugin::made())
        if (!VstTwin(kAnyRate, kAnyBlock)) return;
}

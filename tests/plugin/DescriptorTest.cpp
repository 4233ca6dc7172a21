/*
 * Checks what a fresh VST instance reports through its AEffect and dispatcher, that each exported
 * entry point makes an instance, that none is made for a host answering version 0, and that
 * instances can be made, started and closed over and over.
 */
#include "tests/plugin/PluginFixture.h"

using DescriptorTest = PluginTest;

TEST_F(DescriptorTest, FreshInstanceDescribesItself) {
    auto plugin = Instance();
    const AEffect* e = plugin->effect();
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->numPrograms, 1);
    EXPECT_EQ(e->numParams, 5);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->flags, 4145);
    EXPECT_EQ(e->uniqueID, 6248);
    EXPECT_EQ(e->version, 1);
    EXPECT_EQ(e->ioRatio, 1.0f);
    EXPECT_EQ(plugin->dispatch(effGetVendorVersion), 1000);
    // The first host callback a fresh instance makes asks for the host's version.
    ASSERT_FALSE(plugin->receivedOpcodes().empty());
    EXPECT_EQ(plugin->receivedOpcodes().front(), audioMasterVersion);
}

TEST_F(DescriptorTest, AllEntryPointsCreateInstances) {
    for (const char* name : {"VSTPluginMain", "main", "MAIN"}) {
        std::string error;
        auto plugin = HostedPlugin::Create(Library(), {}, error, name);
        ASSERT_TRUE(plugin) << name << ": " << error;
        EXPECT_EQ(plugin->effect()->uniqueID, 6248) << name;
    }
}

TEST_F(DescriptorTest, HostWithoutVersionGetsNoInstance) {
    HostSettings settings;
    settings.versionAnswer = 0;
    for (const char* name : {"VSTPluginMain", "main", "MAIN"}) {
        std::string error;
        EXPECT_FALSE(HostedPlugin::Create(Library(), settings, error, name)) << name;
    }
    // Called directly with no host callback, the entry point returns null.
    EXPECT_EQ(Library().entryPoint("VSTPluginMain")(nullptr), nullptr);
}

TEST_F(DescriptorTest, CloseAnswersOneAndInstancesComeAndGo) {
    for (int i = 0; i < 50; ++i) {
        auto plugin = Instance();
        plugin->start(44100, 512);
        // Fifty rounds of create, start and close, each close answering 1.
        EXPECT_EQ(plugin->close(), 1);
    }
}

/*
 * Saves and restores the hosted plug-in's state as a chunk of 32-bit floats. The tests check a
 * fresh chunk's layout, a round trip into a second instance, and a host handing back the plug-in's
 * own buffer. They also check that rejected and short chunks change nothing beyond what they
 * cover, and that slider values return as floats. Words reads a chunk's bytes as floats, so tests
 * can compare whole layouts at once.
 */
#include <cstring>
#include <vector>

#include "tests/plugin/PluginFixture.h"

using StateTest = PluginTest;

namespace {

// Only whole four-byte words are copied, so a trailing partial word is dropped: 262 bytes still
// give 65 floats. memcpy avoids reading the byte buffer through a float pointer.
std::vector<float> Words(const std::vector<std::uint8_t>& chunk) {
    std::vector<float> words(chunk.size() / 4);
    std::memcpy(words.data(), chunk.data(), words.size() * 4);
    return words;
}

}  // namespace

TEST_F(StateTest, FreshChunkHoldsTheMarkerAndSixtyFourSliders) {
    auto plugin = Instance();
    const auto chunk = plugin->getChunk();
    // 260 bytes are 65 words: the marker at index 0, then one word for each slider 1 to 64. That
    // is why expected can be indexed by slider number.
    ASSERT_EQ(chunk.size(), 260u);
    const std::vector<std::uint8_t> marker = {0x00, 0x00, 0x7a, 0xc4};
    EXPECT_TRUE(std::equal(marker.begin(), marker.end(), chunk.begin()));
    // Every slider not set below must read back as exactly zero in a fresh instance.
    std::vector<float> expected(65, 0.0f);
    expected[0] = -1000;
    expected[kFlutterLinkSlider] = 1;
    expected[kFlutterDepthSlider] = 350;
    expected[kNoiseVolumeSlider] = 1;
    expected[kGateSlider] = 1;
    EXPECT_EQ(Words(chunk), expected);
    EXPECT_EQ(plugin->getChunk(), chunk);  // saving twice gives the same bytes
}

TEST_F(StateTest, RestoreIntoAnotherInstance) {
    auto source = Instance();
    source->start(48000, 256);
    source->setParameter(ParameterOf(kSpeedSlider), 1);
    source->setParameter(ParameterOf(kFlutterDepthSlider), 0.5f);
    source->setParameter(ParameterOf(kNoiseVolumeSlider), 0.0123f);
    const auto chunk = source->getChunk();

    auto target = Instance();
    // A restore returns the byte count it was handed, here 260.
    EXPECT_EQ(target->setChunk(chunk.data(), static_cast<VstIntPtr>(chunk.size())), 260);
    // Comparing display strings covers every parameter the host sees, not only the three that were
    // set.
    for (VstInt32 i = 0; i < source->effect()->numParams; ++i)
        EXPECT_EQ(target->parameterDisplay(i), source->parameterDisplay(i)) << i;
    EXPECT_EQ(target->getChunk(), chunk);
}

TEST_F(StateTest, HostHandsBackTheBytesItWasGiven) {
    auto plugin = Instance();
    const VstInt32 depth = ParameterOf(kFlutterDepthSlider);
    plugin->setParameter(depth, 0.25f);
    void* data = nullptr;
    // The pointer is the plug-in's own save buffer, and it goes straight back into effSetChunk
    // unchanged. Depth 0.25 then shows as 250.00.
    const VstIntPtr size = plugin->dispatch(effGetChunk, 0, 0, &data);
    ASSERT_EQ(size, 260);
    EXPECT_EQ(plugin->dispatch(effSetChunk, 0, size, data), 260);
    EXPECT_EQ(plugin->parameterDisplay(depth), "250.00");
}

TEST_F(StateTest, GarbageChunksAreIgnored) {
    auto plugin = Instance();
    plugin->setParameter(ParameterOf(kFlutterDepthSlider), 0.9f);
    const auto before = plugin->getChunk();
    // Each bad call below returns the size it was given, even the negative one, and must leave the
    // saved chunk byte for byte as before.
    const float wrongMarker[3] = {1.0f, 1.0f, 1.0f};
    EXPECT_EQ(plugin->setChunk(wrongMarker, sizeof wrongMarker), 12);
    EXPECT_EQ(plugin->setChunk(wrongMarker, 2), 2);
    EXPECT_EQ(plugin->setChunk(nullptr, 260), 260);
    EXPECT_EQ(plugin->setChunk(wrongMarker, -5), -5);
    EXPECT_EQ(plugin->getChunk(), before);

    // A short chunk restores what it covers: marker, speed, link.
    const float shortChunk[3] = {-1000.0f, 1.0f, 0.0f};
    // 14 bytes are three whole words plus two stray bytes. The size is echoed, the stray bytes are
    // ignored, and depth lies beyond the three words, so it keeps 0.9, shown as 900.00.
    EXPECT_EQ(plugin->setChunk(shortChunk, sizeof shortChunk + 2), 14);
    EXPECT_EQ(plugin->parameterDisplay(ParameterOf(kSpeedSlider)), "1.00");
    EXPECT_EQ(plugin->parameterDisplay(ParameterOf(kFlutterLinkSlider)), "0.00");
    EXPECT_EQ(plugin->parameterDisplay(ParameterOf(kFlutterDepthSlider)), "900.00");
}

TEST_F(StateTest, SliderValuesComeBackAsFloats) {
    auto plugin = Instance();
    plugin->setParameter(ParameterOf(kNoiseVolumeSlider), 0.01f);  // 0.1, not exact in 32 bits
    auto other = Instance();
    const auto chunk = plugin->getChunk();
    other->setChunk(chunk.data(), static_cast<VstIntPtr>(chunk.size()));
    // Words reads the slider's own word, so equality with 0.1f shows that the value went through a
    // 32-bit float and not a double.
    EXPECT_EQ(Words(other->getChunk())[kNoiseVolumeSlider], 0.1f);
}

// Values no session should keep: a parameter request beyond what the saved
// chunk can carry, and non-finite numbers in a damaged project's chunk. Both
// once made the plug-in save infinities and answer them to the host.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/plugin/PluginFixture.h"

using DamagedValuesTest = PluginTest;

namespace {

bool AllFinite(const std::vector<std::uint8_t>& chunk) {
    for (std::size_t at = 0; at + 4 <= chunk.size(); at += 4) {
        float word;
        std::memcpy(&word, chunk.data() + at, sizeof word);
        if (!std::isfinite(word)) return false;
    }
    return true;
}

}  // namespace

TEST_F(DamagedValuesTest, ParameterBeyondTheChunksRangeChangesNothing) {
    auto plugin = Instance();
    plugin->start(48000, 256);
    const auto before = plugin->getChunk();
    // Flutter depth spans 0..1000: 1e36 normalised would be 1e39, past FLT_MAX.
    const VstInt32 depth = ParameterOf(kFlutterDepthSlider);
    for (float huge : {1e36f, -1e36f, std::numeric_limits<float>::max()}) plugin->setParameter(depth, huge);
    EXPECT_EQ(plugin->getChunk(), before);
    EXPECT_TRUE(std::isfinite(plugin->getParameter(depth)));

    plugin->setParameter(depth, 3.0f);  // beyond the range but storable: accepted, as before
    EXPECT_EQ(plugin->parameterDisplay(depth), "3000.00");
    EXPECT_TRUE(AllFinite(plugin->getChunk()));
}

TEST_F(DamagedValuesTest, NonFiniteChunkValuesKeepTheSliders) {
    auto plugin = Instance();
    plugin->start(48000, 256);
    plugin->setParameter(ParameterOf(kFlutterDepthSlider), 0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Marker, then sliders 1 to 4: 1 restored, 2 to 4 damaged.
    const float chunk[] = {-1000.0f, 1.0f, nan, inf, -inf};
    plugin->setChunk(chunk, sizeof chunk);
    EXPECT_EQ(plugin->parameterDisplay(ParameterOf(kSpeedSlider)), "1.00");
    EXPECT_EQ(plugin->parameterDisplay(ParameterOf(kFlutterLinkSlider)), "1.00");     // kept its default
    EXPECT_EQ(plugin->parameterDisplay(ParameterOf(kFlutterDepthSlider)), "500.00");  // kept the host's value
    for (VstInt32 index = 0; index < plugin->effect()->numParams; ++index)
        EXPECT_TRUE(std::isfinite(plugin->getParameter(index))) << index;
    EXPECT_TRUE(AllFinite(plugin->getChunk()));
}

// lv2apply (lilv's own command-line host) renders a file through the bundle,
// found on LV2_PATH as any host finds it: the result equals what the
// spindrel tool renders through the VST 2.4 binary with the same settings.
// Each program's instance is its binary's first, so both use the first
// noise seed.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/tools/ToolFixture.h"

// A sanitized plug-in needs the sanitizer's runtime loaded before it, which
// lv2apply, a plain program, doesn't do; the lilv host tests run the same
// code sanitized inside their own process.
#include "tests/Sanitized.h"

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 2.0;
constexpr double kTolerance = 1e-6;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A tone, with a silence in its middle where the gate closes.
std::vector<float> Tone() {
    const auto frames = static_cast<int>(kRate * kSeconds);
    std::vector<float> samples(2 * frames, 0.0f);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        if (t > kSeconds * 0.4 && t < kSeconds * 0.6) continue;
        samples[2 * i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * t));
        samples[2 * i + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 550 * t));
    }
    return samples;
}

struct Case {
    const char* name;
    std::vector<std::string> lv2Controls;  // -c SYMBOL VALUE
    std::vector<std::string> toolOptions;
};

class Lv2ApplyTest : public ToolTest {
protected:
    int lv2apply(const fs::path& in, const fs::path& out, const std::vector<std::string>& controls) const {
        std::string command = "LV2_PATH=" + Quoted(SPINDREL_LV2_PATH) + " lv2apply -i " + Quoted(in.string()) + " -o " +
                              Quoted(out.string());
        for (std::size_t i = 0; i + 1 < controls.size(); i += 2)
            command += " -c " + Quoted(controls[i]) + " " + Quoted(controls[i + 1]);
        command += " urn:qovantrix:spindrel </dev/null";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

TEST_F(Lv2ApplyTest, RendersWhatTheVstBinaryRenders) {
#ifdef SPINDREL_SANITIZED
    GTEST_SKIP() << "lv2apply can't load a sanitized plug-in";
#endif
    const Case cases[] = {
        {"defaults", {}, {}},
        {"changed",
         {"rpm", "1", "link", "0", "depth", "812.5", "noise", "4.25", "gate", "0"},
         {"--rpm", "45", "--link", "off", "--depth", "812.5", "--noise", "4.25", "--gate", "off"}},
    };
    const fs::path in = File("in.wav");
    Write(in, 2, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT, Tone());
    const Audio dry = Read(in);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path viaLv2 = File(std::string(c.name) + "-lv2.wav");
        const fs::path viaVst = File(std::string(c.name) + "-vst.wav");
        ASSERT_EQ(lv2apply(in, viaLv2, c.lv2Controls), 0);
        std::vector<std::string> arguments = {"process", in.string(), viaVst.string()};
        arguments.insert(arguments.end(), c.toolOptions.begin(), c.toolOptions.end());
        const ToolRun tool = Run(arguments);
        ASSERT_EQ(tool.status, 0) << tool.err;

        const Audio lv2 = Read(viaLv2), vst = Read(viaVst);
        ASSERT_EQ(lv2.info.frames, dry.info.frames);
        ASSERT_EQ(lv2.samples.size(), vst.samples.size());
        double largest = 0, changed = 0;
        for (std::size_t i = 0; i < lv2.samples.size(); ++i) {
            largest = std::max(largest, std::fabs(double(lv2.samples[i]) - vst.samples[i]));
            changed = std::max(changed, std::fabs(double(lv2.samples[i]) - dry.samples[i]));
        }
        RecordProperty(std::string(c.name) + "_largest_difference", std::to_string(largest));
        EXPECT_LE(largest, kTolerance);
        EXPECT_GT(changed, 0.01);
    }
}

}  // namespace

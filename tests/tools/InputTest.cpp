// What `spindrel process` says about its input: samples beyond full scale
// that the plug-in clips, and a file that holds less than its header says.
#include <cmath>

#include "tests/tools/ToolFixture.h"

namespace {

constexpr int kRate = 48000;
constexpr sf_count_t kFrames = 2000;

}  // namespace

TEST_F(ToolTest, ClippedSamplesAreCountedAloud) {
    struct Case {
        const char* name;
        std::vector<std::pair<sf_count_t, float>> left, right;  // frame and value, silence elsewhere
        const char* warning;                                    // empty: none
    };
    const Case cases[] = {
        {"within full scale", {{10, 0.99f}}, {{20, -0.99f}}, ""},
        {"a few over",
         {{10, 2.0f}, {11, 2.0f}, {12, -1.5f}},
         {{20, -1.2f}, {30, 1.0001f}},
         "5 samples clipped at full scale (IN peaks at +6.0 dBFS"},
    };
    const fs::path in = File("in.wav"), out = File("out.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> samples(kFrames * 2, 0.0f);
        for (const auto& [frame, value] : c.left) samples[frame * 2] = value;
        for (const auto& [frame, value] : c.right) samples[frame * 2 + 1] = value;
        Write(in, 2, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT, samples);
        // Without noise and flutter, the output is the input, delayed and clipped.
        const ToolRun run = Run({"process", in.string(), out.string(), "--noise", "0", "--depth", "0"});
        ASSERT_EQ(run.status, 0) << run.err;
        if (*c.warning) {
            EXPECT_EQ(Lines(run.err), 1) << run.err;
            EXPECT_NE(run.err.find(std::string("warning: ") + c.warning), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
        float peak = 0;
        for (const float sample : Read(out).samples) peak = std::max(peak, std::fabs(sample));
        EXPECT_LE(peak, 1.0f);
    }
}

TEST_F(ToolTest, ACutShortFileIsReported) {
    const fs::path whole = File("whole.wav"), cut = File("cut.wav"), out = File("out.wav");
    Write(whole, 2, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, std::vector<float>(kFrames * 2, 0.1f));
    // The header and the first 400 frames (4 bytes each) of 2000.
    const std::string bytes = Slurp(whole);
    const std::size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    constexpr std::size_t kChunkHeader = 8;
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, data + kChunkHeader + 400 * 4);

    const ToolRun intact = Run({"process", whole.string(), out.string()});
    ASSERT_EQ(intact.status, 0) << intact.err;
    EXPECT_EQ(intact.err, "");

    const ToolRun run = Run({"process", cut.string(), out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("warning: " + cut.string() + " ends after 400 frames, but its header promises 2000"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Read(out).info.frames, 400);
}

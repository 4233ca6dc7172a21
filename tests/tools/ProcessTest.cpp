/*
 * Runs process on small files of impulses or silence and checks the output sample by sample. With
 * noise and flutter at 0, each input impulse must come out 401 frames later, or at its own frame
 * with --compensate. The output must also keep IN's rate, length and format. The other tests check
 * the settings line on stdout, that an old OUT is replaced, and that the --seed value alone
 * decides the noise.
 */
#include "tests/tools/ToolFixture.h"

#include <cmath>

namespace {

constexpr int kRate = 48000;
// The delay the plug-in reports, as info shows it at load.
constexpr sf_count_t kLatency = 401;

// With no noise and no flutter the plug-in is a pure 401-frame delay, so
// every impulse must come out unchanged at a known frame and nothing else.
void ExpectImpulsesAt(const Audio& audio, sf_count_t left, sf_count_t right, float height = 0.5f) {
    // Exact float comparison, because a pure delay must move samples unchanged; ASSERT stops at
    // the first wrong frame.
    for (sf_count_t i = 0; i < audio.info.frames; ++i) {
        ASSERT_EQ(audio.at(i, 0), i == left ? height : 0.0f) << "left, frame " << i;
        ASSERT_EQ(audio.at(i, 1), i == right ? height : 0.0f) << "right, frame " << i;
    }
}

// Normalised correlation over the shorter length, ab / sqrt(aa·bb), from −1 to 1; values near 0
// mean the two signals are unrelated.
double Correlation(const std::vector<float>& a, const std::vector<float>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

}  // namespace

TEST_F(ToolTest, ProcessKeepsRateLengthAndFormatAndMapsChannels) {
    struct Case {
        const char* name;
        int format;
        std::initializer_list<sf_count_t> impulses;  // one per input channel
        sf_count_t left, right;                      // where they reach the two outputs
    };
    // Mono feeds both outputs, and three channels keep only the first two; a mono impulse at frame
    // 100 must reach both outputs at 100 + 401 = 501.
    const Case cases[] = {
        {"mono16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {100}, 100, 100},
        {"stereo16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {100, 150}, 100, 150},
        {"monofloat", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {100}, 100, 100},
        {"stereofloat", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {100, 150}, 100, 150},
        {"threechannels", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {100, 150, 200}, 100, 150},
        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, {100, 150}, 100, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int channels = static_cast<int>(c.impulses.size());
        const fs::path in = File(std::string(c.name) + "-in"), out = File(std::string(c.name) + "-out");
        Write(in, channels, kRate, c.format, Impulses(2000, c.impulses));
        const ToolRun run = Run({"process", in.string(), out.string(), "--noise", "0", "--depth", "0"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Lines(run.out), 1) << run.out;
        // stderr mentions the 3 channels exactly when the input has three.
        EXPECT_EQ(run.err.find("3 channels") != std::string::npos, channels == 3) << run.err;

        const Audio audio = Read(out);
        EXPECT_EQ(audio.info.channels, 2);
        EXPECT_EQ(audio.info.samplerate, kRate);
        EXPECT_EQ(audio.info.format, c.format);
        EXPECT_EQ(audio.info.frames, 2000);
        ExpectImpulsesAt(audio, c.left + kLatency, c.right + kLatency);
    }
}

TEST_F(ToolTest, CompensateLinesOutputUpWithInput) {
    struct Case {
        int block;
        sf_count_t frames, left, right;
    };
    // Blocks smaller and larger than the latency and than the file; impulses
    // on the first and last frames, which only a rendered tail brings out.
    const Case cases[] = {
        {512, 3000, 1000, 2999}, {64, 3000, 0, 2999}, {1, 900, 0, 899}, {4096, 300, 10, 299}, {8192, 5000, 4999, 0},
    };
    // With block 8192 and 5000 frames, the impulse at 4999 lands at 5400 in the delayed output,
    // past the input's end; only 401 extra tail frames, with the first 401 dropped, bring it back
    // to 4999.
    const fs::path in = File("in.wav"), out = File("out.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE("block " + std::to_string(c.block) + ", " + std::to_string(c.frames) + " frames");
        Write(in, 2, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT, Impulses(c.frames, {c.left, c.right}));
        const ToolRun run = Run({"process", in.string(), out.string(), "--noise", "0", "--depth", "0", "--compensate",
                                 "--block", std::to_string(c.block)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("latency 401 removed"), std::string::npos) << run.out;
        const Audio audio = Read(out);
        // Same length as IN: the delay is removed at the start and the tail is cut at the end.
        EXPECT_EQ(audio.info.frames, c.frames);
        ExpectImpulsesAt(audio, c.left, c.right);
    }
}

TEST_F(ToolTest, SettingsReachThePluginExactly) {
    const fs::path in = File("in.wav"), out = File("out.wav");
    Write(in, 2, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Impulses(1000, {0, 0}));
    struct Case {
        std::vector<std::string> options;
        const char* shown;
    };
    // Values are shown with two decimals: 123.456 as 123.46, while 9.999 rounds up to 10.00 and
    // 0.004 down to 0.00.
    const Case cases[] = {
        {{}, "rpm 33 1/3, link on, depth 350.00, noise 1.00, gate on"},
        {{"--rpm", "45", "--link", "off", "--depth", "123.456", "--noise", "9.999", "--gate", "off"},
         "rpm 45, link off, depth 123.46, noise 10.00, gate off"},
        {{"-r", "45", "-l", "off", "-d", "123.456", "-n", "9.999", "-g", "off"},
         "rpm 45, link off, depth 123.46, noise 10.00, gate off"},
        {{"--depth=1000", "--noise=10", "--rpm=33"}, "rpm 33 1/3, link on, depth 1000.00, noise 10.00, gate on"},
        {{"--depth", "0.001", "--noise", "0.004"}, "depth 0.00, noise 0.00"},
        // A minus zero is a zero, however it is written.
        {{"--noise", "-0", "--depth", "-0.0"}, "depth 0.00, noise 0.00"},
        // The last of an option given twice counts, as in most tools.
        {{"--link", "on", "--link", "off"}, "link off"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"process", in.string(), out.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ToolRun run = Run(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        // Each expected text only has to appear somewhere in stdout, so a case can check just part
        // of the settings line.
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.shown << "\n" << run.out;
    }
}

TEST_F(ToolTest, ProcessReplacesAnExistingOutput) {
    const fs::path in = File("in.wav"), out = File("out.wav");
    Write(in, 1, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Impulses(1000, {5}));
    std::ofstream(out) << "old";
    ASSERT_EQ(Run({"process", in.string(), out.string()}).status, 0);
    EXPECT_EQ(Read(out).info.frames, 1000);
    // Only IN and the new OUT remain, with no temporary or backup file.
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

// Two stems rendered alike must not carry the same pops: a seed picks the
// noise, and the same seed gives the same noise again.
TEST_F(ToolTest, TheSeedDecidesTheNoise) {
    const fs::path in = File("silence.wav"), out = File("noise.wav");
    // One second of silence at 48000 Hz.
    Write(in, 1, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT, std::vector<float>(kRate, 0.0f));
    // The noise alone: gate open on silence, no flutter.
    const auto noise = [&](const std::vector<std::string>& seed) {
        std::vector<std::string> arguments{"process", in.string(), out.string(), "--gate", "off", "--depth", "0"};
        arguments.insert(arguments.end(), seed.begin(), seed.end());
        const ToolRun run = Run(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return Read(out).samples;
    };
    struct Case {
        std::vector<std::string> first, second;
        bool same;
    };
    // 0 and 4294967295 are the two ends of the accepted seed range; the long form, the short form
    // and '=' must all give the same noise.
    const Case cases[] = {
        {{}, {"--seed", "1"}, true},  // the default is fixed: renders repeat
        {{"--seed", "7"}, {"-s", "7"}, true},
        {{"--seed=4294967295"}, {"--seed", "4294967295"}, true},
        {{"--seed", "1"}, {"--seed", "2"}, false},
        {{"--seed", "0"}, {"--seed", "4294967295"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.first.empty() ? "default" : c.first.back()) + " against " + c.second.back());
        const std::vector<float> first = noise(c.first), second = noise(c.second);
        ASSERT_EQ(first.size(), second.size());
        // Noise must be present; otherwise equal all-zero renders would pass, and the correlation
        // would be 0 / 0.
        ASSERT_NE(first, std::vector<float>(first.size(), 0.0f));
        if (c.same)
            EXPECT_EQ(first, second);
        else
            EXPECT_LT(std::fabs(Correlation(first, second)), 0.1);
    }

    const ToolRun verbose = Run({"process", in.string(), out.string(), "-v"});
    // The verbose report must name the default seed, 1.
    EXPECT_NE(verbose.err.find("noise seed 1,"), std::string::npos) << verbose.err;
}

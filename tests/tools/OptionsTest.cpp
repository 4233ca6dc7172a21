// The command line as sox and ffmpeg users write it: version, quiet and
// verbose runs, -o, per-command help, short and long forms.
#include "tests/tools/ToolFixture.h"

namespace {

// Sample rate of the input that QuietVerboseAndDashO writes.
constexpr int kRate = 44100;

}  // namespace

TEST_F(ToolTest, HelpAndVersion) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* out;  // what stdout starts with or holds
        const char* err;
    };
    // No arguments at all is a misuse: exit 2 with the usage on stderr.
    const Case cases[] = {
        {{"--version"}, 0, "spindrel 1.0.0 (libsndfile-", ""},
        {{"--help"}, 0, "Usage: spindrel [OPTIONS] [COMMAND]", ""},
        {{"help"}, 0, "Usage: spindrel [OPTIONS] [COMMAND]", ""},
        {{"help", "process"}, 0, "Usage: spindrel process [OPTIONS] IN [OUT]", ""},
        {{"process", "--help"}, 0, "Usage: spindrel process [OPTIONS] IN [OUT]", ""},
        {{"process", "-h"}, 0, "Usage: spindrel process [OPTIONS] IN [OUT]", ""},
        {{"help", "render-editor"}, 0, "--press X Y [left|middle|right]", ""},
        {{"demo", "--help"}, 0, "Usage: spindrel demo [OPTIONS] [DIR]", ""},
        {{"help", "frobnicate"}, 2, "", "spindrel help: no command 'frobnicate'"},
        {{}, 2, "", "Usage: spindrel"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.arguments) shown += word + " ";
        SCOPED_TRACE(shown);
        const ToolRun run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status);
        // find of an empty string returns 0, so an empty expected text always passes here; an
        // empty err is then enforced by the check below.
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        if (!*c.err) {
            EXPECT_EQ(run.err, "");
        }
    }
    // Every command and its summary in the general help.
    const std::string help = Run({"--help"}).out;
    // Each command must open a line indented by two spaces and be followed by a space, so its name
    // inside a longer word or a sentence does not count.
    for (const char* command : {"process", "demo", "info", "render-editor", "help"})
        EXPECT_NE(help.find(std::string("\n  ") + command + " "), std::string::npos) << command << "\n" << help;
}

TEST_F(ToolTest, QuietVerboseAndDashO) {
    const fs::path in = File("in.wav"), out = File("out.flac");
    Write(in, 2, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Impulses(1000, {5, 6}));
    struct Case {
        std::vector<std::string> arguments;
        // Lines on stdout: 1 for the summary, 0 with -q or --quiet wherever it stands.
        int outLines;
        std::vector<const char*> said;  // on stderr
    };
    // -q and -v work before the command as well as after it; with -v, stderr reports OUT's format
    // and the noise seed, and -v with --verbose together is accepted.
    const Case cases[] = {
        {{"process", in.string(), out.string()}, 1, {}},
        {{"process", in.string(), "-o", out.string()}, 1, {}},
        {{"process", "--output=" + out.string(), in.string()}, 1, {}},
        {{"process", in.string(), out.string(), "-q"}, 0, {}},
        {{"-q", "process", in.string(), out.string()}, 0, {}},
        {{"process", in.string(), out.string(), "--quiet"}, 0, {}},
        {{"process", in.string(), out.string(), "-v"},
         1,
         {"plug-in ", "IN ", "OUT ", "FLAC (Free Lossless Audio Codec), Signed 16 bit PCM, by OUT's extension",
          "noise seed 1, block 512 frames", "x real time"}},
        {{"-v", "process", in.string(), out.string(), "--verbose"}, 1, {"noise seed 1"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.arguments) shown += word + " ";
        SCOPED_TRACE(shown);
        // Removed first, so reading back 1000 frames proves that this run wrote OUT.
        fs::remove(out);
        const ToolRun run = Run(c.arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Lines(run.out), c.outLines) << run.out;
        // 1000 frames in and 1000 out, whatever the output options.
        EXPECT_EQ(Read(out).info.frames, 1000);
        for (const char* said : c.said) EXPECT_NE(run.err.find(said), std::string::npos) << said << "\n" << run.err;
        // Without -v, stderr must stay empty.
        if (c.said.empty()) {
            EXPECT_EQ(run.err, "");
        }
    }
}

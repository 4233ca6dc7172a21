/*
 * Feeds the tool bad command lines and unusable files and checks that every such run ends the same
 * way. The table in the first test pairs each argument list with a fragment that the single stderr
 * line must contain, and with an exit status. The status defaults to 2 for a command-line mistake
 * and is 1 where a file or plug-in fails. After each run the folder must match its listing from
 * before the loop. The second test checks that a failed run leaves an existing OUT untouched.
 */
#include "tests/tools/ToolFixture.h"

namespace {

// Exit status when the command line is sound but a file or the plug-in cannot be read, loaded or
// written.
constexpr int kFailed = 1;
// Exit status for a mistake on the command line, and the default of Case::status.
constexpr int kMisused = 2;

}  // namespace

// Every failure: a non-zero exit (2 for a mistake on the command line), one
// line on stderr that names the problem, and no output file (nor a temporary
// one) left behind.
TEST_F(ToolTest, BadRunsFailWithOneLineAndLeaveNoFile) {
    const std::string in = File("in.wav").string(), out = File("out.wav").string();
    const std::string garbage = File("garbage.wav").string();
    Write(in, 2, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Impulses(1000, {1, 2}));
    std::ofstream(garbage) << "not audio at all";
    // Taken after in.wav and garbage.wav exist; every case must leave the folder exactly as listed
    // here.
    const std::vector<std::string> before = FolderContents();

    struct Case {
        std::vector<std::string> arguments;
        const char* mentions;
        int status = kMisused;
    };
    // Never created beforehand, so a render-editor case that wrote it would fail the folder check.
    const std::string png = File("editor.png").string();
    // 4294967296 is 2^32, one past the largest seed the tool accepts; the --depth 1000.5 case pins
    // the full wording of a range message.
    const Case cases[] = {
        {{"process", File("missing.wav").string(), out}, "missing.wav", kFailed},
        {{"process", garbage, out}, "garbage.wav", kFailed},
        {{"process", File("").string(), out}, "folder", kFailed},
        {{"process", in, out, "--bogus"}, "--bogus"},
        {{"process", in, out, "-x"}, "-x"},
        {{"process", in, out, "--compensate=maybe"}, "--compensate"},
        {{"process", in}, "IN OUT"},
        {{"process"}, "IN is required"},
        {{"process", in, out, "extra"}, "extra"},
        {{"process", in, "-o", out, File("other.wav").string()}, "OUT given twice"},
        {{"process", in, out, "--depth"}, "--depth"},
        {{"process", in, out, "--depth", "1000.5"}, "--depth: 1000.5 is out of range (0 to 1000)"},
        {{"process", in, out, "--depth", "-0.001"}, "out of range"},
        {{"process", in, out, "--depth", "abc"}, "number"},
        {{"process", in, out, "--depth", "nan"}, "number"},
        {{"process", in, out, "--noise", "10.01"}, "out of range"},
        {{"process", in, out, "-n", "-1"}, "out of range"},
        {{"process", in, out, "--block", "0"}, "out of range"},
        {{"process", in, out, "--block", "8193"}, "out of range"},
        {{"process", in, out, "--block", "12.5"}, "whole number"},
        {{"process", in, out, "--seed", "-1"}, "--seed: -1 is out of range"},
        {{"process", in, out, "--seed=4294967296"}, "out of range"},
        {{"process", in, out, "-s", "x"}, "whole number"},
        {{"process", in, out, "--rpm", "40"}, "33 or 45"},
        {{"process", in, out, "--gate", "yes"}, "on or off"},
        {{"process", in, out, "-q", "-v"}, "-q and -v"},
        {{"process", in, out, "--plugin", File("nothing.so").string()}, "nothing.so", kFailed},
        {{"process", in, out, "--plugin", garbage}, "garbage.wav", kFailed},
        {{"process", in, File("no/such/folder/out.wav").string()}, "no such folder", kFailed},
        {{"process", in, File("").string()}, "folder", kFailed},
        {{"info", "--plugin", File("nothing.so").string()}, "nothing.so", kFailed},
        {{"info", "extra"}, "extra"},
        {{"demo", "a", "b"}, "not expected: b"},
        {{"render-editor"}, "OUT is required"},
        {{"render-editor", File("editor.jpg").string()}, "PNG"},
        {{"render-editor", png, "--press", "500", "500"}, "outside the 400 x 300 editor"},
        {{"render-editor", png, "--press", "400", "0"}, "x from 0 to 399"},
        {{"render-editor", png, "--press", "0", "300"}, "y from 0 to 299"},
        {{"render-editor", png, "--press", "-1", "10"}, "outside"},
        {{"render-editor", png, "--press", "10", "ten"}, "'ten'"},
        {{"render-editor", png, "--press", "10", "20", "sideways"}, "'sideways' is not a button"},
        {{"render-editor", png, "--press", "10"}, "--press"},
        {{"render-editor", png, "--frames", "0"}, "out of range"},
        {{"render-editor", png, "--play", "-1"}, "out of range"},
        {{"render-editor", png, "--rpm", "78"}, "33 or 45"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.arguments) shown += word + " ";
        SCOPED_TRACE(shown);
        const ToolRun run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status);
        // Exactly one line on stderr, however the run failed.
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        // Nothing on stdout, so no summary or progress is printed before a failure.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FolderContents(), before);
    }
}

TEST_F(ToolTest, FailedRunKeepsAnExistingOutput) {
    const fs::path in = File("in.wav"), out = File("out.wav");
    Write(in, 2, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Impulses(1000, {1, 2}));
    std::ofstream(out) << "precious";
    // IN is not a plug-in, so loading it fails while OUT already exists; reading the first word
    // back shows OUT was neither replaced nor emptied.
    EXPECT_NE(Run({"process", in.string(), out.string(), "--plugin", in.string()}).status, 0);
    std::ifstream kept(out);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "precious");
}

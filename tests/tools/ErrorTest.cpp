#include "tests/tools/ToolFixture.h"

// Every failure: a non-zero exit, one line on stderr that names the problem,
// and no output file (nor a temporary one) left behind.
TEST_F(ToolTest, BadRunsFailWithOneLineAndLeaveNoFile) {
    const std::string in = File("in.wav").string(), out = File("out.wav").string();
    const std::string garbage = File("garbage.wav").string();
    Write(in, 2, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Impulses(1000, {1, 2}));
    std::ofstream(garbage) << "not audio at all";
    const std::vector<std::string> before = FolderContents();

    struct Case {
        std::vector<std::string> arguments;
        const char* mentions;
    };
    const Case cases[] = {
        {{"process", File("missing.wav").string(), out}, "missing.wav"},
        {{"process", garbage, out}, "garbage.wav"},
        {{"process", File("").string(), out}, "folder"},
        {{"process", in, out, "--bogus"}, "--bogus"},
        {{"process", in, out, "-x"}, "-x"},
        {{"process", in, out, "--compensate=yes"}, "--compensate"},
        {{"process", in}, "IN OUT"},
        {{"process", in, out, "extra"}, "extra"},
        {{"process", in, out, "--depth"}, "--depth"},
        {{"process", in, out, "--depth", "1000.5"}, "out of range"},
        {{"process", in, out, "--depth", "-0.001"}, "out of range"},
        {{"process", in, out, "--depth", "abc"}, "number"},
        {{"process", in, out, "--depth", "nan"}, "number"},
        {{"process", in, out, "--noise", "10.01"}, "out of range"},
        {{"process", in, out, "--noise", "-1"}, "out of range"},
        {{"process", in, out, "--block", "0"}, "out of range"},
        {{"process", in, out, "--block", "8193"}, "out of range"},
        {{"process", in, out, "--block", "12.5"}, "whole number"},
        {{"process", in, out, "--rpm", "40"}, "33 or 45"},
        {{"process", in, out, "--gate", "yes"}, "on or off"},
        {{"process", in, out, "--link", "on", "--link", "off"}, "twice"},
        {{"process", in, out, "--plugin", File("nothing.so").string()}, "nothing.so"},
        {{"process", in, out, "--plugin", garbage}, "garbage.wav"},
        {{"process", in, File("no/such/folder/out.wav").string()}, "no such folder"},
        {{"process", in, File("").string()}, "folder"},
        {{"info", "--plugin", File("nothing.so").string()}, "nothing.so"},
        {{"info", "extra"}, "extra"},
        {{"demo", "a", "b"}, "'b'"},
        {{"frobnicate"}, "frobnicate"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.arguments) shown += word + " ";
        SCOPED_TRACE(shown);
        const ToolRun run = Run(c.arguments);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FolderContents(), before);
    }
}

TEST_F(ToolTest, FailedRunKeepsAnExistingOutput) {
    const fs::path in = File("in.wav"), out = File("out.wav");
    Write(in, 2, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Impulses(1000, {1, 2}));
    std::ofstream(out) << "precious";
    EXPECT_NE(Run({"process", in.string(), out.string(), "--plugin", in.string()}).status, 0);
    std::ifstream kept(out);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "precious");
}

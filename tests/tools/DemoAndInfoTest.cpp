#include "tests/tools/ToolFixture.h"

TEST_F(ToolTest, DemoWritesThreeAlignedFilesAndTheGateCloses) {
    const fs::path folder = File("made/by/demo");
    const ToolRun run = Run({"demo", folder.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out), 3) << run.out;

    const char* names[] = {"demo-dry.wav", "demo-33rpm.wav", "demo-45rpm.wav"};
    std::vector<Audio> files;
    for (const char* name : names) {
        EXPECT_NE(run.out.find(name), std::string::npos) << run.out;
        files.push_back(Read(folder / name));
        EXPECT_EQ(files.back().info.samplerate, 44100);
        EXPECT_EQ(files.back().info.channels, 2);
        EXPECT_EQ(files.back().info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(files.back().info.frames, files.front().info.frames);
    }
    ASSERT_GT(files[0].info.frames, 44100 * 8);
    EXPECT_NE(files[1].samples, files[2].samples);

    // The dry clip ends in silence; through the plug-in that silence first
    // carries surface noise, then the gate closes and it is silent again.
    const sf_count_t end = files[0].info.frames;
    const auto peak = [](const Audio& audio, sf_count_t from, sf_count_t to) {
        float most = 0;
        for (sf_count_t i = from * 2; i < to * 2; ++i) most = std::max(most, std::fabs(audio.samples[i]));
        return most;
    };
    const sf_count_t lastHalfSecond = end - 22050;
    EXPECT_EQ(peak(files[0], end - 44100 * 5, end), 0.0f);
    for (const Audio& wet : {files[1], files[2]}) {
        EXPECT_GT(peak(wet, end - 44100 * 5, end - 44100 * 4), 0.001f);
        EXPECT_EQ(peak(wet, lastHalfSecond, end), 0.0f);
    }
}

TEST_F(ToolTest, InfoShowsTheDescriptorAndTheLatency) {
    const ToolRun run = Run({"info"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {"unique id      6248", "parameters     5", "inputs         2", "outputs        2",
                             "flags          4145", "vendor         QOVANTRIX (version 1000)",
                             "Flutter Depth    350.00", "initial delay  401 samples (reported at load)"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST_F(ToolTest, HelpListsTheCommands) {
    const ToolRun help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"process", "demo", "info"})
        EXPECT_NE(help.out.find(std::string("spindrel ") + command), std::string::npos) << help.out;
    EXPECT_EQ(Run({"process", "--help"}).status, 0);

    const ToolRun bare = Run({});
    EXPECT_NE(bare.status, 0);
    EXPECT_NE(bare.err.find("usage: spindrel"), std::string::npos);
}

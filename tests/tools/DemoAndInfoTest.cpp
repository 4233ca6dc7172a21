/*
 * Runs the demo, info and render-editor commands through the shared tool fixture and checks what
 * they print and write. The demo test reads back its three WAV files and compares their format,
 * their length and the level of their last five seconds. The info test looks for fixed lines
 * anywhere in the report. The render-editor test tries --press and --rpm in several argument
 * orders and checks the reported speed, the PNG signature and the folder left behind.
 */
#include "tests/tools/ToolFixture.h"

TEST_F(ToolTest, DemoWritesThreeAlignedFilesAndTheGateCloses) {
    const fs::path folder = File("made/by/demo");
    const ToolRun run = Run({"demo", folder.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Three lines are expected on stdout; the loop below only checks that each file name appears
    // somewhere in them.
    EXPECT_EQ(Lines(run.out), 3) << run.out;

    const char* names[] = {"demo-dry.wav", "demo-33rpm.wav", "demo-45rpm.wav"};
    std::vector<Audio> files;
    for (const char* name : names) {
        EXPECT_NE(run.out.find(name), std::string::npos) << run.out;
        files.push_back(Read(folder / name));
        EXPECT_EQ(files.back().info.samplerate, 44100);
        EXPECT_EQ(files.back().info.channels, 2);
        EXPECT_EQ(files.back().info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // Each file must be as long as the dry one, so the three line up frame for frame.
        EXPECT_EQ(files.back().info.frames, files.front().info.frames);
    }
    // More than eight seconds at 44100 Hz, so the five-second window below lies inside the clip.
    ASSERT_GT(files[0].info.frames, 44100 * 8);
    EXPECT_NE(files[1].samples, files[2].samples);

    // The dry clip ends in silence; through the plug-in that silence first
    // carries surface noise, then the gate closes and it is silent again.
    const sf_count_t end = files[0].info.frames;
    // Largest absolute sample over frames [from, to); the audio is interleaved stereo, so frame f
    // covers indices 2f and 2f + 1.
    const auto peak = [](const Audio& audio, sf_count_t from, sf_count_t to) {
        float most = 0;
        for (sf_count_t i = from * 2; i < to * 2; ++i) most = std::max(most, std::fabs(audio.samples[i]));
        return most;
    };
    const sf_count_t lastHalfSecond = end - 22050;
    EXPECT_EQ(peak(files[0], end - 44100 * 5, end), 0.0f);
    for (const Audio& wet : {files[1], files[2]}) {
        // This window is the first second of the dry clip's silent tail, frames end − 220500 to
        // end − 176400, and it must carry noise above 0.001 in both wet files.
        EXPECT_GT(peak(wet, end - 44100 * 5, end - 44100 * 4), 0.001f);
        EXPECT_EQ(peak(wet, lastHalfSecond, end), 0.0f);
    }
}

// Each expected line is searched for anywhere in stdout; the lines that end in a newline also
// require that nothing follows on that row.
TEST_F(ToolTest, InfoShowsTheDescriptorTheParametersAndTheLatency) {
    const ToolRun run = Run({"info"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The parameters as a host names and shows them, beside the value as this
    // tool's options name it and the option that sets it.
    for (const char* line : {"unique id      6248", "parameters     5", "inputs         2", "outputs        2",
                             "flags          4145", "vendor         QOVANTRIX (version 1000)",
                             "  0            QOV's vinyl RPM  0.00        33 1/3  --rpm 33|45\n",
                             "  1            L/R Flutter Lin  1.00        on      --link on|off\n",
                             "  2            Flutter Depth    350.00      350.00  --depth 0..1000\n",
                             "  3            1 Output Volume  1.00        1.00    --noise 0..10\n",
                             "  4            1 Envelope Foll  1.00        on      --gate on|off\n",
                             "initial delay  401 samples (reported at load)"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST_F(ToolTest, RenderEditorWritesAPngAndPresses) {
    const fs::path picture = File("editor.png");
    struct Case {
        std::vector<std::string> arguments;
        const char* speed;  // after the press
    };
    // The 45 switch is at (130, 30); CLI11 must leave OUT to OUT after --press.
    const Case cases[] = {
        {{picture.string()}, "rpm 33 1/3"},
        {{"--press", "130", "30", picture.string()}, "rpm 45"},
        {{"--press", "130", "30", "left", picture.string()}, "rpm 45"},
        {{picture.string(), "--press", "130", "30", "middle"}, "rpm 33 1/3"},
        {{picture.string(), "--rpm", "45"}, "rpm 45"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"render-editor"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::string shown;
        for (const std::string& word : arguments) shown += word + " ";
        SCOPED_TRACE(shown);
        // Removed first, so the PNG check below sees only what this run wrote.
        fs::remove(picture);
        const ToolRun run = Run(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        // A middle-button press leaves the speed at 33 1/3; a plain or left press on the switch
        // gives 45.
        EXPECT_NE(run.out.find(": 400 x 300, frame 1, " + std::string(c.speed) + ","), std::string::npos) << run.out;
        EXPECT_EQ(Slurp(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(FolderContents(), std::vector<std::string>{"editor.png"});
    }
}

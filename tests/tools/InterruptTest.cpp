// A long render as a user watches it: the progress bar on a terminal, and
// the ways to stop it (Ctrl-C, kill, a closed terminal), each of which must
// leave no file behind and say how the tool ended.
#include <chrono>
#include <thread>

#include "tests/tools/ToolFixture.h"

namespace {

constexpr int kRate = 8000;
constexpr sf_count_t kLongFrames = 2000000;  // 250 s: long enough for the bar
constexpr int kNarrowTerminal = 30;
constexpr int kSignalled = 128;

// The lines a terminal `columns` wide shows once it has received `bytes`: a
// carriage return goes back to the line's start, what follows overwrites
// what was there, and a character past the last column starts a new line.
std::vector<std::string> Screen(const std::string& bytes, std::size_t columns) {
    std::vector<std::string> lines(1);
    std::size_t column = 0;
    for (const char c : bytes) {
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else {
            if (column == columns) {
                lines.emplace_back();
                column = 0;
            }
            std::string& line = lines.back();
            if (line.size() <= column) line.resize(column + 1, ' ');
            line[column++] = c;
        }
    }
    std::vector<std::string> shown;
    for (std::string& line : lines) {
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) shown.push_back(line);
    }
    return shown;
}

class LongRender : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        std::vector<float> samples(kLongFrames);
        for (sf_count_t i = 0; i < kLongFrames; ++i) samples[i] = 0.1f * float(std::sin(0.03 * double(i)));
        Write(File("long.wav"), 1, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, samples);
    }

    // Waits until the tool has begun writing OUT under its temporary name.
    bool Writing() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string& name : FolderContents())
                if (name.rfind(".out.wav.", 0) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

}  // namespace

TEST_F(LongRender, AStopSignalCleansUpAndExitsWith128PlusIt) {
    const fs::path in = File("long.wav"), out = File("out.wav");
    std::ofstream(out) << "precious";
    const struct {
        int signal;
        const char* message;
    } cases[] = {
        {SIGINT, "spindrel process: interrupted by SIGINT\n"},
        {SIGTERM, "spindrel process: interrupted by SIGTERM\n"},
        {SIGHUP, "spindrel process: interrupted by SIGHUP\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // One-frame blocks keep it busy for seconds.
        const pid_t pid = Start({"process", in.string(), out.string(), "--block", "1"});
        ASSERT_TRUE(Writing());
        kill(pid, c.signal);
        const ToolRun run = Finish(pid);
        EXPECT_EQ(run.status, kSignalled + c.signal);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FolderContents(), (std::vector<std::string>{"long.wav", "out.wav"}));
        EXPECT_EQ(Slurp(out), "precious");
    }
}

TEST_F(LongRender, TheProgressBarFitsANarrowTerminal) {
    const TerminalRun run =
        RunOnTerminal({"process", File("long.wav").string(), File("out.wav").string()}, kNarrowTerminal, false);
    ASSERT_EQ(run.status, 0) << run.bytes;
    // Every drawing of the bar, from one carriage return to the next.
    int drawings = 0, estimates = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = run.bytes.find_first_of("\r\n", start)) != std::string::npos; start = end + 1) {
        const std::string drawn = run.bytes.substr(start, end - start);
        if (drawn.find('%') == std::string::npos) continue;
        ++drawings;
        // Room is left for the "^C" a terminal echoes.
        EXPECT_LE(drawn.size(), std::size_t(kNarrowTerminal - 3)) << "'" << drawn << "'";
        EXPECT_NE(drawn.find('['), std::string::npos) << drawn;
        EXPECT_NE(drawn.find(" 0:0"), std::string::npos) << drawn;  // the time spent
        if (drawn.find("ETA 0:") != std::string::npos) ++estimates;
    }
    EXPECT_GT(drawings, 10);
    EXPECT_GT(estimates, 10);
    // Once done, the bar is gone and the summary stands alone.
    for (const std::string& line : Screen(run.bytes, kNarrowTerminal)) EXPECT_EQ(line.find('%'), std::string::npos);
    EXPECT_NE(run.bytes.find(File("out.wav").string() + ": 2000000 frames"), std::string::npos);
}

TEST_F(LongRender, CtrlCOnATerminalLeavesOnlyItsMessage) {
    const TerminalRun run = RunOnTerminal(
        {"process", File("long.wav").string(), File("out.wav").string(), "--block", "1"}, kNarrowTerminal, true);
    EXPECT_EQ(run.status, kSignalled + SIGINT);
    ASSERT_NE(run.bytes.find("^C"), std::string::npos) << "the terminal did not echo the keypress";
    // The bar and the echoed "^C" are gone; the message, 39 columns, wraps.
    EXPECT_EQ(Screen(run.bytes, kNarrowTerminal),
              (std::vector<std::string>{"spindrel process: interrupted", "by SIGINT"}))
        << run.bytes;
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"long.wav"});
}

// Runs the built spindrel tool in a subprocess inside a fresh folder (or on
// a terminal of its own), and writes and reads the audio files it works on.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The result of one finished run: the exit code, plus everything the tool wrote to standard output
// and standard error, read back from files once it ended.
struct ToolRun {
    int status;  // the exit status; -1 when a signal ended the process
    std::string out;
    std::string err;
};

// What a terminal received: everything the tool wrote to it, as it came.
struct TerminalRun {
    int status;
    std::string bytes;
};

// A whole audio file held in memory. Read sets info.frames to the frames it actually read, not to
// what the header claimed.
struct Audio {
    SF_INFO info{};
    std::vector<float> samples;  // interleaved
    // Samples are interleaved frame by frame, so in a stereo file frame 3, channel 1 is samples[3
    // * 2 + 1] = samples[7]. There is no bounds check.
    float at(sf_count_t frame, int channel) const { return samples[frame * info.channels + channel]; }
};

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name plus a random number keeps folders apart when the same test runs again or
        // alongside another process. TearDown deletes the folder with everything in it.
        folder_ = fs::temp_directory_path() /
                  ("spindrel-tool-" + std::string(test->name()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path File(const std::string& name) const { return folder_ / name; }

    // The names in the test's folder, sorted.
    std::vector<std::string> FolderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ToolRun Run(const std::vector<std::string>& arguments) const {
        // The whole line goes through the shell, so each word is quoted. Standard input comes from
        // /dev/null, so the tool never waits for input. Its two outputs land in files in the
        // folder, which are read and deleted once it returns.
        std::string command = Quote(SPINDREL_TOOL_PATH);
        for (const std::string& argument : arguments) command += " " + Quote(argument);
        const fs::path out = folder_ / "..stdout", err = folder_ / "..stderr";
        command += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
        const int raw = std::system(command.c_str());
        ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    // Starts the tool without waiting for it; Finish collects it.
    pid_t Start(const std::vector<std::string>& arguments) const {
        // Start and Finish use the same two output files as Run, so a started tool must be
        // collected before another Start or Run in the same test.
        std::vector<std::string> words{SPINDREL_TOOL_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        constexpr int kCreate = O_WRONLY | O_CREAT | O_TRUNC;
        posix_spawn_file_actions_addopen(&files, 1, (folder_ / "..stdout").c_str(), kCreate, 0644);
        posix_spawn_file_actions_addopen(&files, 2, (folder_ / "..stderr").c_str(), kCreate, 0644);
        pid_t pid = -1;
        // posix_spawn takes the path as given, with no PATH search, and passes on this process's
        // environment. The argv pointers point into words, which lives until the call returns.
        const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(failed, 0);
        return pid;
    }

    ToolRun Finish(pid_t pid) const {
        int raw = 0;
        waitpid(pid, &raw, 0);
        const fs::path out = folder_ / "..stdout", err = folder_ / "..stderr";
        ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    // Runs the tool on a terminal `columns` wide. With `pressCtrlC` the user
    // presses Ctrl-C as soon as the progress bar shows.
    TerminalRun RunOnTerminal(const std::vector<std::string>& arguments, int columns, bool pressCtrlC) const {
        std::vector<std::string> words{SPINDREL_TOOL_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        winsize size{};
        size.ws_row = 24;
        size.ws_col = static_cast<unsigned short>(columns);
        int terminal = -1;
        // forkpty gives the child a new terminal, 24 rows by `columns`, as its input, output and
        // error, and gives this side the other end in terminal.
        const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
        if (pid == 0) {
            // Removing COLUMNS keeps an inherited value from standing in for the width given to
            // the terminal.
            unsetenv("COLUMNS");
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips this copy's atexit handlers and buffers,
            // and 127 becomes the run's status.
            _exit(127);
        }
        TerminalRun run{-1, {}};
        if (pid < 0) return run;
        bool pressed = false;
        for (;;) {
            pollfd ready{terminal, POLLIN, 0};
            // Waits up to 30 seconds for output. A silent tool ends the reading there, and the
            // waitpid below still blocks until it exits.
            if (poll(&ready, 1, 30000) <= 0) break;
            char buffer[4096];
            const ssize_t got = read(terminal, buffer, sizeof buffer);
            if (got <= 0) break;  // the tool has gone and closed its side
            run.bytes.append(buffer, static_cast<std::size_t>(got));
            // The first '%' in the output counts as the progress bar showing. Ctrl-C is sent once,
            // and sent again on later output only if the write did not go through.
            if (pressCtrlC && !pressed && run.bytes.find('%') != std::string::npos) {
                const char kCtrlC = 3;
                // Byte 3 written to this side reaches the tool as if typed. With the terminal's
                // usual settings it becomes an interrupt signal, which, if it ends the tool, gives
                // status -1.
                pressed = write(terminal, &kCtrlC, 1) == 1;
            }
        }
        close(terminal);
        int raw = 0;
        waitpid(pid, &raw, 0);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }

    // Writes samples.size() / channels frames, so 7 stereo samples make 3 frames and the last
    // sample is dropped. A file that cannot be opened fails the test fatally and returns at once.
    static void Write(const fs::path& path, int channels, int rate, int format, const std::vector<float>& samples) {
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = format;
        SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(file) << sf_strerror(nullptr);
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
        sf_close(file);
    }

    // Silence with one impulse per channel at the given frames.
    static std::vector<float> Impulses(sf_count_t frames, std::initializer_list<sf_count_t> at, float height = 0.5f) {
        // The channel count is the number of frames listed. Impulses(4, {1, 3}) makes 4 stereo
        // frames (8 samples), with the height at index 1 * 2 + 0 = 2 and index 3 * 2 + 1 = 7. Each
        // listed frame must be below frames.
        std::vector<float> samples(frames * at.size(), 0.0f);
        int channel = 0;
        for (sf_count_t frame : at) samples[frame * at.size() + channel++] = height;
        return samples;
    }

    static Audio Read(const fs::path& path) {
        Audio audio;
        SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &audio.info);
        EXPECT_TRUE(file) << path << ": " << sf_strerror(nullptr);
        if (!file) return audio;
        // Block by block: a file written as a stream may not know its length.
        constexpr sf_count_t kBlock = 4096;
        std::vector<float> block(static_cast<std::size_t>(kBlock * audio.info.channels));
        sf_count_t frames = 0;
        // Only got * channels samples of the last, shorter block are kept, and the frames counted
        // here replace whatever length the header gave.
        for (sf_count_t got; (got = sf_readf_float(file, block.data(), kBlock)) > 0; frames += got)
            audio.samples.insert(audio.samples.end(), block.begin(), block.begin() + got * audio.info.channels);
        audio.info.frames = frames;
        sf_close(file);
        return audio;
    }

    // Counts newline characters, so a last line with no newline is not counted: "a\nb" gives 1.
    static int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    // Wraps text in single quotes for the shell. Each quote inside becomes '\'' (close, escaped
    // quote, reopen), so it's turns into 'it'\''s' and the shell sees one word with nothing
    // expanded.
    static std::string Quote(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }
    fs::path folder_;
};

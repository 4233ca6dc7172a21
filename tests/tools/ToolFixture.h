// Runs the built spindrel tool in a subprocess inside a fresh folder, and
// writes and reads the audio files it works on.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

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

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

struct Audio {
    SF_INFO info{};
    std::vector<float> samples;  // interleaved
    float at(sf_count_t frame, int channel) const { return samples[frame * info.channels + channel]; }
};

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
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
        audio.samples.resize(audio.info.frames * audio.info.channels);
        sf_readf_float(file, audio.samples.data(), audio.info.frames);
        sf_close(file);
        return audio;
    }

    static int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

private:
    static std::string Quote(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }
    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder_;
};

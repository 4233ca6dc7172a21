/*
 * Covers the runtime's string slots, the serial channel that saves and loads values as 32-bit
 * floats, path resolution against the module folder, directory listing and the log. String keys
 * follow the same index rule as memory cells. The serial channel is opened for writing or for
 * reading, and FileVar then moves one value per call. Writing narrows each double to a float, and
 * reading advances a position through the loaded floats.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "runtime/CMorvaFiles.h"
#include "runtime/Platform.h"

namespace fs = std::filesystem;

TEST(Strings, KeysFollowTheIndexRule) {
    CMorvaStrings strings;
    strings.StringSlot(10012) = "twelve";
    // 10011.99995 reaches key 10012 under the index rule.
    EXPECT_EQ(strings.StringSlot(10011.99995), "twelve");
    // -0.5 truncates to key 0, and reading through StringSlot creates that key with an empty
    // string, as the count below shows.
    EXPECT_EQ(strings.StringSlot(-0.5), "");  // key 0, created empty
    EXPECT_EQ(strings.strings.count(0), 1u);
    strings.FileNameSlot(3) = "file.png";
    EXPECT_TRUE(strings.HasFileName(3));
    EXPECT_FALSE(strings.HasFileName(4));
}

class SerialChannel : public ::testing::Test {
protected:
    CMorvaFiles files;
};

TEST_F(SerialChannel, WritesNarrowToFloat) {
    files.OpenSerialForWriting();
    double marker = -1000, a = 0.1, b = 2, c = 3;
    // In write mode FileVar appends each double as a float.
    for (double* value : {&marker, &a, &b, &c}) files.FileVar(*value);
    ASSERT_EQ(files.SerialChannel().values.size(), 4u);
    EXPECT_EQ(files.SerialChannel().values[1], 0.1f);

    const std::vector<float> bytes = files.SerialChannel().values;
    // The floats are handed back as bytes, four per value.
    files.OpenSerialForReading(bytes.data(), bytes.size() * 4);
    double read[4] = {};
    for (double& value : read) files.FileVar(value);
    EXPECT_EQ(read[1], static_cast<double>(0.1f));
    // 0.1 narrowed to a float and widened again is not the double 0.1.
    EXPECT_NE(read[1], 0.1);
}

TEST_F(SerialChannel, ReadingPastTheEndLeavesTheValue) {
    const float data[2] = {1, 2};
    files.OpenSerialForReading(data, sizeof data);
    double a = 0, b = 0, c = 42;
    files.FileVar(a);
    files.FileVar(b);
    // Only two floats were loaded, so the third FileVar finds nothing, leaves c unchanged and does
    // not move the position past 2.
    files.FileVar(c);
    EXPECT_EQ(c, 42);
    EXPECT_EQ(files.SerialChannel().position, 2);
}

TEST_F(SerialChannel, PartialWordsAndNullBlocksLoadNothingExtra) {
    const unsigned char six[6] = {0, 0, 0x80, 0x3f, 1, 2};  // 1.0f then two stray bytes
    // Six bytes hold one whole word and two leftover bytes, which are dropped, while three bytes
    // hold no whole word.
    files.OpenSerialForReading(six, sizeof six);
    EXPECT_EQ(files.SerialChannel().values, std::vector<float>{1.0f});
    files.OpenSerialForReading(six, 3);
    EXPECT_TRUE(files.SerialChannel().values.empty());
    // A null block with a nonzero size loads nothing but still leaves the channel in reading mode.
    files.OpenSerialForReading(nullptr, 100);
    EXPECT_TRUE(files.SerialChannel().values.empty());
    EXPECT_EQ(files.SerialChannel().mode, FileRecord::kReading);
}

TEST_F(SerialChannel, ReadingItsOwnBytesIsSafe) {
    files.OpenSerialForWriting();
    double values[3] = {-1000, 5, 6};
    for (double& value : values) files.FileVar(value);
    const FileRecord& channel = files.SerialChannel();
    // The source is the channel's own vector, which reopening replaces, and the values must still
    // come through intact.
    files.OpenSerialForReading(channel.values.data(), channel.values.size() * 4);
    EXPECT_EQ(files.SerialChannel().values, (std::vector<float>{-1000, 5, 6}));
}

TEST(Paths, ResolveAgainstTheModuleFolder) {
    const std::string folder = ModuleDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.back() == '/' || folder.back() == '\\');
    // One leading slash is stripped, so /a.png and a.png resolve alike, while //a keeps one slash
    // and gives folder + /a.
    EXPECT_EQ(ResolvePath("/a.png"), ResolvePath("a.png"));
    EXPECT_EQ(ResolvePath("a.png"), folder + "a.png");
    EXPECT_EQ(ResolvePath(""), folder);
    EXPECT_EQ(ResolvePath("//a"), folder + "/a");
}

TEST(Paths, ListDirectorySkipsHiddenEntriesAndFolders) {
    const fs::path dir = fs::temp_directory_path() /
                         ("spindrel_list_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "a.wav") << "x";
    std::ofstream(dir / ".hidden") << "x";
    std::vector<std::string> names;
    ListDirectory(dir.string() + "/", names);
    EXPECT_EQ(names, std::vector<std::string>{"a.wav"});
    names.clear();
    ListDirectory(dir.string(), names);  // a folder without its separator works too
    EXPECT_EQ(names, std::vector<std::string>{"a.wav"});
    // A missing folder adds nothing and leaves the names already there in place.
    ListDirectory((dir / "missing").string(), names);
    EXPECT_EQ(names.size(), 1u);
    fs::remove_all(dir);
}

namespace {
int beeps = 0;
void CountBeep() { ++beeps; }
}  // namespace

TEST(Log, AppendsOneLinePerMessageAndBeeps) {
    const fs::path log = fs::temp_directory_path() / "spindrel_log_test.txt";
    fs::remove(log);
    const std::string previous = LogPath();
    SetLogPath(log.string());
    // CountBeep counts every beep, so the test can see when one happened.
    SetBeep(&CountBeep);
    beeps = 0;
    WriteLog("Unable to load: a");
    WriteLog("Unable to load: b");
    std::ifstream in(log);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();  // Windows can't remove a file that is still open
    EXPECT_EQ(content, "Unable to load: a\nUnable to load: b\n");
    EXPECT_EQ(beeps, 2);

    // The folder does not exist, so the write fails.
    SetLogPath((fs::temp_directory_path() / "no_such_dir" / "x.txt").string());
    WriteLog("lost");
    EXPECT_EQ(beeps, 2);  // no file, no beep
    // The previous log path is restored and the beep hook removed, so later tests are unaffected.
    SetLogPath(previous);
    SetBeep(nullptr);
    fs::remove(log);
}

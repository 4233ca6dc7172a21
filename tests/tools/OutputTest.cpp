// Where `spindrel process` writes, and in what format: the format follows
// OUT's name, and nothing that is not OUT's to replace is ever replaced.
#include <sys/stat.h>

#include <thread>

#include "tests/tools/ToolFixture.h"

namespace {

constexpr int kRate = 44100;
// kFrames is one tenth of a second at 44100 Hz.
constexpr sf_count_t kFrames = 4410;
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// Interleaved samples, frames × channels of them, from a sine of peak 0.25 over the sample index,
// so no case comes near full scale.
std::vector<float> Tone(sf_count_t frames, int channels) {
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25f * float(std::sin(0.05 * double(i)));
    return samples;
}

}  // namespace

TEST_F(ToolTest, TheFormatFollowsOutsExtension) {
    struct Case {
        const char* name;
        int inputFormat;
        const char* output;
        std::vector<std::string> options;
        int format;  // what OUT must be
    };
    // A float input becomes 24-bit FLAC, extensions match in any letter case, an MP3 input still
    // gives 16-bit WAV, and an OUT without an extension takes IN's format; --format and --bits
    // override the name.
    const Case cases[] = {
        {"flac", kWav16, "out.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"float into flac", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "out.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {"capitals", kWav16, "OUT.FLAC", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"ogg", kWav16, "out.ogg", {}, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"mp3", kWav16, "out.mp3", {}, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
        {"aiff", SF_FORMAT_WAV | SF_FORMAT_PCM_24, "out.aiff", {}, SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
        {"aif", kWav16, "out.aif", {}, SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {"mp3 into wav", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "out.wav", {}, kWav16},
        {"no extension keeps IN's", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "out", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {"--bits", kWav16, "out.wav", {"--bits", "32f"}, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {"--bits 8 in wav", kWav16, "out.wav", {"--bits", "8"}, SF_FORMAT_WAV | SF_FORMAT_PCM_U8},
        {"--format over the extension", kWav16, "out.dat", {"--format", "flac"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"-f and --bits=", kWav16, "out", {"-f", "aiff", "--bits=24"}, SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // IN has no extension in any case, so its format can only come from its contents.
        const fs::path in = File("in"), out = File(c.output);
        Write(in, 2, kRate, c.inputFormat, Tone(kFrames, 2));
        std::vector<std::string> arguments{"process", in.string(), out.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ToolRun run = Run(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const Audio audio = Read(out);
        EXPECT_EQ(audio.info.format, c.format);
        EXPECT_EQ(audio.info.channels, 2);
        // Removed so that a later case with the same OUT name reads only its own render.
        fs::remove(out);
    }
}

// Each case must exit 2 with one line naming the problem and leave the folder as it was, so the
// format is checked before OUT or any temporary file exists.
TEST_F(ToolTest, AFormatThatCannotBeIsRefusedBeforeAnythingIsWritten) {
    const fs::path in = File("in.wav");
    Write(in, 2, kRate, kWav16, Tone(kFrames, 2));
    const std::vector<std::string> before = FolderContents();
    struct Case {
        std::vector<std::string> options;
        const char* mentions;
    };
    // m4a maps to no format, 32-bit float does not fit FLAC, Ogg Vorbis is lossy and takes no bit
    // depth, and 12 is not an accepted --bits value.
    const Case cases[] = {
        {{File("out.m4a").string()}, ".m4a"},
        {{File("out.flac").string(), "--bits", "32f"}, "32-bit float"},
        {{File("out.ogg").string(), "--bits", "16"}, "lossy"},
        {{File("out").string(), "--format", "xyz"}, "xyz"},
        {{File("out.wav").string(), "--bits", "12"}, "--bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        std::vector<std::string> arguments{"process", in.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ToolRun run = Run(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(FolderContents(), before);
    }
}

// Four names for IN used as OUT: itself, a path through sub/.., a symlink and a hard link. Only
// the first is IN's own string, so the tool must recognise the file itself, and --force must not
// override the refusal.
TEST_F(ToolTest, InIsNeverOverwritten) {
    const fs::path in = File("in.wav");
    Write(in, 2, kRate, kWav16, Tone(kFrames, 2));
    // Needed so that sub/../in.wav resolves to in.wav.
    fs::create_directory(File("sub"));
    fs::create_symlink(in, File("link.wav"));
    fs::create_hard_link(in, File("hard.wav"));
    const std::string original = Slurp(in);
    const std::vector<std::string> before = FolderContents();
    for (const fs::path& out : {in, File("sub/../in.wav"), File("link.wav"), File("hard.wav")}) {
        SCOPED_TRACE(out.string());
        const ToolRun run = Run({"process", in.string(), out.string(), "--force"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("same file"), std::string::npos) << run.err;
        EXPECT_EQ(Slurp(in), original);
        EXPECT_EQ(FolderContents(), before);
    }
}

TEST_F(ToolTest, AReadOnlyOutIsReplacedOnlyWithForce) {
    const fs::path in = File("in.wav"), out = File("out.wav");
    Write(in, 2, kRate, kWav16, Tone(kFrames, 2));
    struct Case {
        std::vector<std::string> options;
        bool replaced;
    };
    const Case cases[] = {{{}, false}, {{"-y"}, true}, {{"--force"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "no option" : c.options.front());
        { std::ofstream(out) << "precious"; }
        fs::permissions(out, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        std::vector<std::string> arguments{"process", in.string(), out.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ToolRun run = Run(arguments);
        // A refused read-only OUT is a failure, 1, not a misuse, 2.
        EXPECT_EQ(run.status, c.replaced ? 0 : 1) << run.err;
        EXPECT_EQ(Slurp(out) == "precious", !c.replaced);
        if (!c.replaced) {
            EXPECT_NE(run.err.find("read-only"), std::string::npos) << run.err;
        }
        // No temporary file is left beside OUT in any case.
        EXPECT_EQ(FolderContents(), (std::vector<std::string>{"in.wav", "out.wav"}));
        fs::remove(out);
    }
}

TEST_F(ToolTest, ALinkedOutKeepsItsLink) {
    const fs::path in = File("in.wav"), target = File("target.wav"), link = File("link.wav");
    Write(in, 2, kRate, kWav16, Tone(kFrames, 2));
    std::ofstream(target) << "old";
    fs::create_symlink(target, link);
    ASSERT_EQ(Run({"process", in.string(), link.string()}).status, 0);
    EXPECT_TRUE(fs::is_symlink(link));
    // Read through the target, not the link, to show that the audio went to the file the link
    // points at.
    EXPECT_EQ(Read(target).info.frames, kFrames);
}

// A FIFO is written into as a stream, in a format that needs no going back;
// one that needs it is refused. The FIFO stays a FIFO.
TEST_F(ToolTest, AFifoIsWrittenIntoAndNeverReplaced) {
    const fs::path in = File("in.wav"), fifo = File("fifo"), copy = File("copy.flac");
    Write(in, 2, kRate, kWav16, Tone(kFrames, 2));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::vector<std::string> options;
        int status;
    };
    // OUT 'fifo' has no extension, so without --format it would take IN's WAV format, which the
    // tool must refuse with a hint naming --format flac.
    const Case cases[] = {{{"--format", "flac"}, 0}, {{}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "as IN: WAV" : "flac");
        // The reader, as another program at the FIFO's other end.
        std::string received;
        // Started before the run: opening a FIFO for writing blocks until a reader opens it, so
        // without this thread the tool would wait forever.
        std::thread reader([&] { received = Slurp(fifo); });
        std::vector<std::string> arguments{"process", in.string(), fifo.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ToolRun run = Run(arguments);
        // Should the tool not have opened it at all, the reader still waits.
        const int release = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (release >= 0) close(release);
        reader.join();
        EXPECT_EQ(run.status, c.status) << run.err;
        // The path must still be a FIFO: the tool wrote into it rather than replacing it with a
        // regular file.
        struct stat status {};
        ASSERT_EQ(stat(fifo.c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
        if (c.status != 0) {
            EXPECT_NE(run.err.find("--format flac"), std::string::npos) << run.err;
            continue;
        }
        // Saved to a regular file so that Read can open the received stream by path.
        std::ofstream(copy, std::ios::binary) << received;
        const Audio audio = Read(copy);
        EXPECT_EQ(audio.info.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
        EXPECT_EQ(audio.info.frames, kFrames);
    }
}

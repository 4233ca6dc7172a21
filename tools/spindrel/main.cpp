// spindrel: renders audio through the built plug-in. This file is the command
// table: every command with its options and help, parsed with CLI11, and the
// dispatch to the commands (Commands.h) with the exit status: 0 done,
// 1 failed, 2 misused, 128 + N stopped by signal N.
#include <sndfile.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include "tools/spindrel/Commands.h"
#include "tools/spindrel/OptionChecks.h"
#include "tools/spindrel/PluginParameters.h"
#include "tools/spindrel/ToolError.h"
#include "tools/spindrel/ToolPlatform.h"

namespace {

// Exit statuses; a stop by signal N returns kSignalled + N.
constexpr int kFailed = 1;
constexpr int kMisused = 2;
constexpr int kSignalled = 128;

// Upper bounds for the option checks below: block size, editor frames, played seconds and seed;
// kMostSeed is the largest value a std::uint32_t holds, the type the seed option parses into.
constexpr int kMostBlock = 8192;
constexpr long kMostFrames = 100000;
constexpr double kMostSeconds = 3600;
constexpr long long kMostSeed = 4294967295LL;

// Width of the name column on every help page.
constexpr int kHelpColumn = 26;

const char* const kPluginHelp = "the plug-in binary (default: the one built or installed with this program)";

// What the command line asked for: the chosen command, ready to run, and
// the options the table filled in for it.
struct CommandLine {
    // Shared by every command and by the top-level -q and -v, so those flags count whether they
    // come before or after the command name.
    CommonOptions common;
    ProcessOptions process;
    DemoOptions demo;
    RenderEditorOptions editor;
    // Filled by 'help COMMAND'; left empty, it asks for the main help.
    std::string helpTopic;
    bool helpAsked = false;
    // Stays empty until a command's callback fills it; main reports an empty run as no command
    // given.
    std::function<int()> run;
};

// Each command gets its own --plugin, -q and -v, all bound to the same CommonOptions as the
// top-level flags.
void AddCommonOptions(CLI::App& command, CommonOptions& common) {
    command.add_option("--plugin", common.plugin, kPluginHelp)->option_text("PATH")->type_name("value");
    command.add_flag("-q,--quiet", common.quiet, "print nothing but warnings and errors");
    command.add_flag("-v,--verbose", common.verbose, "tell more on stderr: files, formats, seed, speed");
}

// An option that sets one of the plug-in's parameters.
CLI::Option* AddSetting(CLI::App& command, std::vector<ParameterSetting>& settings, const ParameterSlot& slot,
                        const std::string& names, const std::string& help) {
    // A parameter whose maximum and step are both 1 takes on or off, and the speed parameter,
    // found by its index, takes 33 or 45; every other parameter takes a number.
    const bool isSwitch = slot.maximum == 1 && slot.step == 1;
    const bool isSpeed = slot.index == parameters::kRpm.index;
    // The callback turns the word into a value and appends it with its slot, in parse order; it
    // holds settings by reference, so the vector must outlive parsing, as the one in CommandLine
    // does.
    CLI::Option* option = command.add_option_function<std::string>(
        names,
        [&settings, slot, isSwitch, isSpeed](const std::string& word) {
            double value = 0;
            // Speed and switches map to 0 or 1: -r 45 stores 1, -r 33 stores 0, and --gate off
            // stores 0.
            if (isSpeed)
                value = word == "45" ? 1 : 0;
            else if (isSwitch)
                value = word == "on" ? 1 : 0;
            else
                value = std::stod(word);
            settings.push_back({slot, value});
        },
        help);
    // Each check admits only the word forms that the callback reads.
    if (isSpeed)
        option->check(OneOf({"33", "45"}))->option_text("33|45")->type_name("value");
    else if (isSwitch)
        option->check(OneOf({"on", "off"}))->option_text("on|off")->type_name("value");
    else
        option->check(NumberIn(slot.minimum, slot.maximum));
    return option;
}

void DefineProcess(CLI::App& app, CommandLine& line) {
    // options and job are references into line, so every option below writes straight into the
    // CommandLine that main later runs from.
    ProcessOptions& options = line.process;
    FileRenderJob& job = options.job;
    CLI::App* command = app.add_subcommand("process", "render an audio file through the plug-in");
    // IN is required; the blank option_text keeps a type label off its help line.
    command->add_option("IN", job.input, "the audio file to render: anything libsndfile reads")
        ->required()
        ->option_text(" ");
    command->add_option("OUT", options.output, "the file to write; its extension picks the format")->option_text(" ");
    command->add_option("-o,--output", options.outputOption, "OUT, given as an option")
        ->option_text("OUT")
        ->type_name("value");
    AddSetting(*command, job.settings, parameters::kRpm, "-r,--rpm", "platter speed (default 33, for 33 1/3)");
    AddSetting(*command, job.settings, parameters::kLink, "-l,--link",
               "one flutter curve for both channels (default on)");
    AddSetting(*command, job.settings, parameters::kDepth, "-d,--depth",
               "flutter depth, 0 to 1000 in steps of 0.001 (default 350)")
        ->option_text("D")
        ->type_name("value");
    AddSetting(*command, job.settings, parameters::kNoise, "-n,--noise",
               "surface-noise gain, 0 to 10 in steps of 0.001 (default 1)")
        ->option_text("G")
        ->type_name("value");
    AddSetting(*command, job.settings, parameters::kGate, "-g,--gate",
               "fade the noise out while the left input is silent (default on)");
    // Setting seedGiven alongside the seed tells an explicit seed, even one equal to the default,
    // from no seed at all.
    command
        ->add_option_function<std::uint32_t>(
            "-s,--seed",
            [&job](const std::uint32_t& seed) {
                job.seed = seed;
                job.seedGiven = true;
            },
            "start the noise from seed N, 0 to 4294967295 (default " + std::to_string(kDefaultSeed) + ")")
        ->check(WholeNumberIn(0, kMostSeed))
        ->option_text("N")
        ->type_name("value");
    command->add_flag("-c,--compensate", job.compensate, "remove the plug-in's latency: OUT lines up with IN");
    command->add_option("-f,--format", job.container, "OUT's format, whatever its extension: wav, flac, ...")
        ->option_text("NAME")
        ->type_name("value");
    command->add_option("--bits", job.bits, "OUT's sample type: 8, 16, 24, 32 bits, 32f or 64f float")
        ->check(OneOf({"8", "16", "24", "32", "32f", "64f"}))
        ->option_text("B")
        ->type_name("value");
    command->add_option("--block", job.blockSize, "frames per processing call, 1 to 8192 (default 512)")
        ->check(WholeNumberIn(1, kMostBlock))
        ->option_text("N")
        ->type_name("value");
    command->add_flag("-y,--force", job.replaceReadOnly, "replace OUT even when it is read-only");
    AddCommonOptions(*command, line.common);
    command->footer(
        "OUT is stereo at IN's sample rate. Its format follows its extension (wav, flac, ogg, opus, mp3,\n"
        "aiff, caf, ...); an OUT without one gets IN's format. The sample type is IN's where the format\n"
        "takes it. A mono IN feeds both channels; of more channels the first two are used. Options left\n"
        "out keep the plug-in's defaults.\n"
        "An existing OUT is replaced once the render is complete, unless it is IN itself or read-only\n"
        "(-y); a FIFO or a device such as /dev/null is written into as a stream.");
    // The callback runs only once the command has parsed, and it stores a closure instead of
    // rendering, so the work waits until main's checks pass and stop signals are caught.
    command->callback([&line] { line.run = [&line] { return RunProcess(line.process, line.common); }; });
}

void DefineDemo(CLI::App& app, CommandLine& line) {
    CLI::App* command =
        app.add_subcommand("demo", "render a built-in clip dry and through the plug-in at 33 and 45 rpm");
    command->add_option("DIR", line.demo.folder, "the folder to write into (default: out, made if missing)")
        ->option_text(" ");
    AddCommonOptions(*command, line.common);
    command->footer(
        "Writes DIR/demo-dry.wav, DIR/demo-33rpm.wav and DIR/demo-45rpm.wav: 44.1 kHz stereo, 16-bit\n"
        "WAV, all the same length and aligned. The clip ends in 6.5 seconds of silence, in which the\n"
        "plug-in's noise gate closes.");
    command->callback([&line] { line.run = [&line] { return RunDemo(line.demo, line.common); }; });
}

void DefineInfo(CLI::App& app, CommandLine& line) {
    CLI::App* command =
        app.add_subcommand("info", "show what the plug-in tells a host, and the options that set its parameters");
    AddCommonOptions(*command, line.common);
    command->callback([&line] { line.run = [&line] { return RunInfo(line.common); }; });
}

void DefineRenderEditor(CLI::App& app, CommandLine& line) {
    RenderEditorOptions& options = line.editor;
    CLI::App* command = app.add_subcommand("render-editor", "draw the plug-in's editor into a PNG, without a window");
    // Required, so that CLI11 leaves it to OUT when it follows a --press.
    command->add_option("OUT", options.output, "the picture to write, named .png")->required()->option_text(" ");
    command
        ->add_option("--play", options.playSeconds,
                     "play the built-in clip (looped) first and while drawing (default: silence)")
        ->check(NumberIn(0, kMostSeconds))
        ->option_text("SECONDS")
        ->type_name("value");
    // The Throw policy makes a second --press an error, where other options let the last one win.
    command
        ->add_option("--press", options.press,
                     "hold a button (default left) at pixel X Y of the 400 x 300 editor for the last frame")
        ->expected(2, 3)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw)
        ->option_text("X Y [left|middle|right]")
        ->type_name("value");
    command->add_option("--frames", options.frames, "frames to draw, 1/30 s apart (default 1)")
        ->check(WholeNumberIn(1, kMostFrames))
        ->option_text("N")
        ->type_name("value");
    command->add_option("-r,--rpm", options.rpm, "platter speed (default 33, for 33 1/3)")
        ->check(OneOf({"33", "45"}))
        ->option_text("33|45")
        ->type_name("value");
    AddCommonOptions(*command, line.common);
    command->footer(
        "Starts the plug-in at 44.1 kHz, runs audio through it and paints its editor through the\n"
        "plug-in's headless editor extension, one frame per 1/30 s of audio; the last frame is written.\n"
        "With --play the level meter and the flutter trace move; the logo's glow pulses from frame to frame.");
    command->callback([&line] { line.run = [&line] { return RunRenderEditor(line.editor, line.common); }; });
}

void DefineHelp(CLI::App& app, CommandLine& line) {
    CLI::App* command = app.add_subcommand("help", "show this help, or one command's");
    command->add_option("COMMAND", line.helpTopic, "the command to tell about")->option_text(" ");
    // The help command only records the request; main shows the help after parsing and runs no
    // command.
    command->callback([&line] { line.helpAsked = true; });
}

// The table: every command, in the order the help lists them.
void DefineCommands(CLI::App& app, CommandLine& line) {
    // As in most tools, a later option overrides an earlier one, so a
    // script's or an alias's choices can be overridden on the command line.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // The version line joins the tool's version with libsndfile's own version string.
    app.set_version_flag("--version", std::string("spindrel " SPINDREL_TOOL_VERSION " (") + sf_version_string() + ")");
    app.add_flag("-q,--quiet", line.common.quiet, "print nothing but warnings and errors");
    app.add_flag("-v,--verbose", line.common.verbose, "tell more on stderr");
    // At most one command is allowed; none is allowed too, so that --help and --version work
    // alone, and main reports a missing command itself.
    app.require_subcommand(0, 1);
    // Help pages say COMMAND where CLI11 says SUBCOMMAND.
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    app.get_formatter()->column_width(kHelpColumn);
    DefineProcess(app, line);
    DefineDemo(app, line);
    DefineInfo(app, line);
    DefineRenderEditor(app, line);
    DefineHelp(app, line);
    // With an empty filter, get_subcommands lists every defined command, not only the chosen one.
    for (CLI::App* command : app.get_subcommands({})) command->group("Commands");
    // Last: the commands would inherit it.
    app.footer(
        "'spindrel help COMMAND' or 'spindrel COMMAND --help' tells more about one command.\n"
        "Exit status: 0 done, 1 failed, 2 misused, 128 + N stopped by signal N (130 for Ctrl-C).");
}

// "spindrel process", or "spindrel" before a command was recognised.
std::string Who(const CLI::App& app) {
    // After parsing, get_subcommands() lists the chosen commands; require_subcommand allows at
    // most one, so the front is the command.
    const auto chosen = app.get_subcommands();
    return chosen.empty() ? "spindrel" : "spindrel " + chosen.front()->get_name();
}

// Messages are one line, whatever a library put in them.
void PrintError(const std::string& who, const std::string& message, const std::string& hint = "") {
    // Line breaks become spaces and trailing spaces are dropped, so "bad\nvalue\n" prints as "bad
    // value"; the hint is appended unchanged.
    std::string line = message;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::fprintf(stderr, "%s: %s%s\n", who.c_str(), line.c_str(), hint.c_str());
}

// Help asked for through the help command goes to stdout with status 0; an unknown topic counts as
// misuse.
int ShowHelp(const CLI::App& app, const std::string& topic) {
    if (topic.empty()) {
        // Not app.help(): that would tell about the help command itself.
        std::fputs(app.get_formatter()->make_help(&app, "spindrel", CLI::AppFormatMode::Normal).c_str(), stdout);
        return 0;
    }
    // A topic must match a command's name exactly.
    for (const CLI::App* command : app.get_subcommands({}))
        if (command->get_name() == topic) {
            std::fputs(command->help("spindrel").c_str(), stdout);
            return 0;
        }
    PrintError("spindrel help", "no command '" + topic + "'", " (see spindrel --help)");
    return kMisused;
}

// Every stop by signal ends here: the signal's name is printed and 128 + N returned, e.g. 130 for
// signal 2.
int Stopped(const std::string& who, int signal) {
    PrintError(who, "interrupted by " + SignalName(signal));
    return kSignalled + signal;
}

}  // namespace

// Warnings always print, even with -q.
void Warn(const std::string& command, const std::string& text) {
    PrintError("spindrel " + command, "warning: " + text);
}

// Notes print only with -v, under the command's name.
void Note(const CommonOptions& common, const std::string& command, const std::string& text) {
    if (common.verbose) PrintError("spindrel " + command, text);
}

int main(int argc, char** argv) {
    CLI::App app("Renders audio through the Spindrel record-player plug-in, loaded as a DAW loads it.", "spindrel");
    CommandLine line;
    DefineCommands(app, line);
    // With no arguments at all, the main help goes to stderr and the call counts as misuse.
    if (argc < 2) {
        std::fputs(app.help().c_str(), stderr);
        return kMisused;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion& version) {
        // version.what() holds the version line set in DefineCommands.
        std::puts(version.what());
        return 0;
    } catch (const CLI::ExtrasError& error) {
        // Before a command, a stray word can only be a command's name.
        const std::string who = Who(app);
        const std::vector<std::string> extras = app.remaining();
        // For example, 'spindrel proces a.wav' reports "unknown command 'proces'"; a leftover
        // starting with '-', or one after a command, gets CLI11's own message.
        if (who == "spindrel" && !extras.empty() && extras.front()[0] != '-')
            PrintError(who, "unknown command '" + extras.front() + "'", " (see spindrel --help)");
        else
            PrintError(who, error.what(), " (see " + who + " --help)");
        return kMisused;
    } catch (const CLI::ParseError& error) {
        const std::string who = Who(app);
        PrintError(who, error.what(), " (see " + who + " --help)");
        return kMisused;
    }
    // The help command is answered before the run and -q/-v checks, so 'spindrel -q -v help' still
    // shows the help.
    if (line.helpAsked) return ShowHelp(app, line.helpTopic);
    const std::string who = Who(app);
    if (!line.run) {
        PrintError(who, "no command given", " (see spindrel --help)");
        return kMisused;
    }
    // The two flags may come from either side of the command name, since both bind the same
    // fields.
    if (line.common.quiet && line.common.verbose) {
        PrintError(who, "-q and -v contradict each other", " (see " + who + " --help)");
        return kMisused;
    }

    // Stop signals are caught only from here on, once the command line has parsed and passed its
    // checks.
    CatchStopSignals();
    try {
        const int status = line.run();
        // A signal caught while the command ran turns even a normal return into 128 + N.
        return StopSignal() ? Stopped(who, StopSignal()) : status;
    } catch (const Interrupted& stop) {
        return Stopped(who, stop.signal);
    } catch (const UsageError& error) {
        PrintError(who, error.what());
        return kMisused;
    } catch (const std::exception& error) {
        // A blocking call that a stop signal cut short fails like any other.
        if (StopSignal()) return Stopped(who, StopSignal());
        PrintError(who, error.what());
        return kFailed;
    }
}

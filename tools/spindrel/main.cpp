// spindrel: renders audio through the built plug-in. This file only
// dispatches: the commands come from the table in CommandRegistry.h, each
// registered by its own source file.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/spindrel/CommandRegistry.h"
#include "tools/spindrel/ToolError.h"

namespace {

constexpr int kFailed = 1;
constexpr int kMisused = 2;

void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: spindrel COMMAND [arguments]\n\nCommands:\n");
    for (const Command& command : Commands())
        std::fprintf(to, "  %-14s %s\n  %-14s   spindrel %s %s\n", command.name, command.summary, "", command.name,
                     command.synopsis);
    std::fprintf(to, "\n'spindrel COMMAND --help' tells more about one command.\n");
}

void PrintCommandHelp(const Command& command) {
    std::printf("usage: spindrel %s %s\n%s.\n", command.name, command.synopsis, command.summary);
    if (*command.details) std::printf("\n%s\n", command.details);
}

// Messages are one line, whatever a library put in them.
void PrintError(const std::string& who, const std::string& message, const char* hint = "") {
    std::string line = message;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::fprintf(stderr, "%s: %s%s\n", who.c_str(), line.c_str(), hint);
}

bool AsksForHelp(const std::string& word) { return word == "--help" || word == "-h" || word == "help"; }

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        PrintUsage(stderr);
        return kMisused;
    }
    if (AsksForHelp(words[0])) {
        PrintUsage(stdout);
        return 0;
    }
    const Command* command = FindCommand(words[0]);
    if (!command) {
        PrintError("spindrel", "unknown command '" + words[0] + "'", " (see spindrel --help)");
        return kMisused;
    }
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    for (const std::string& word : arguments)
        if (word == "--help" || word == "-h") {
            PrintCommandHelp(*command);
            return 0;
        }
    const std::string who = std::string("spindrel ") + command->name;
    try {
        return command->run(arguments);
    } catch (const UsageError& error) {
        PrintError(who, error.what(), (" (see spindrel " + std::string(command->name) + " --help)").c_str());
        return kMisused;
    } catch (const std::exception& error) {
        PrintError(who, error.what());
        return kFailed;
    }
}

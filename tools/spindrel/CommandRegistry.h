// The table of commands. A command lives in its own source file and adds
// itself with a file-scope CommandRegistration; the dispatcher finds it by
// name and prints its help. Nothing else needs to know it exists.
#pragma once

#include <string>
#include <vector>

struct Command {
    const char* name;      // the word after "spindrel"
    const char* synopsis;  // arguments, e.g. "IN OUT [options]"
    const char* summary;   // one line for the command list
    const char* details;   // further help lines (options), may be empty
    // Runs with the arguments after the command's name; answers the exit status.
    // Throws UsageError or ToolError (ToolError.h) to fail with a message.
    int (*run)(const std::vector<std::string>& arguments);
};

class CommandRegistration {
public:
    explicit CommandRegistration(const Command& command);
};

// Every registered command, sorted by name.
const std::vector<Command>& Commands();
// The command of that name, or null.
const Command* FindCommand(const std::string& name);

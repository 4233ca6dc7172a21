#include "tools/spindrel/CommandRegistry.h"

#include <algorithm>
#include <cstring>

namespace {

// Built on first use, so registrations in other files' static initialisers
// never see it unconstructed.
std::vector<Command>& Table() {
    static std::vector<Command> table;
    return table;
}

}  // namespace

CommandRegistration::CommandRegistration(const Command& command) {
    std::vector<Command>& table = Table();
    const auto at = std::lower_bound(table.begin(), table.end(), command, [](const Command& a, const Command& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    table.insert(at, command);
}

const std::vector<Command>& Commands() { return Table(); }

const Command* FindCommand(const std::string& name) {
    for (const Command& command : Table())
        if (name == command.name) return &command;
    return nullptr;
}

/*
 * Splits a command line into positionals and "--" options in a single pass in the constructor,
 * checking each option against the definitions given; the typed getters then parse a stored value
 * only when asked. A switch is stored with an empty value, so has() is how it is tested, while
 * text() and every getter built on it reject an empty value as missing.
 */
#include "tools/spindrel/Arguments.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/spindrel/ToolError.h"

namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Shown(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

Arguments::Arguments(const std::vector<std::string>& arguments, std::initializer_list<OptionDefinition> options) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-", and anything not starting with a dash, is positional, as is every argument
        // once "--" has been seen.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positionals_.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Only long options exist, so a short form such as "-v" fails here as unknown.
        if (argument.compare(0, 2, "--") != 0) throw UsageError("unknown option " + Quoted(argument));
        const std::size_t equals = argument.find('=');
        // For "--gain=3", equals is 6, so the name is the 4 characters from index 2, "gain";
        // without "=" the name runs to the end of the argument.
        const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionDefinition* definition = nullptr;
        // No break, so if two definitions share a name the last one wins.
        for (const OptionDefinition& candidate : options)
            if (name == candidate.name) definition = &candidate;
        if (!definition) throw UsageError("unknown option " + Quoted("--" + name));
        if (values_.count(name)) throw UsageError("option --" + name + " given twice");
        std::string value;
        if (equals != std::string::npos) {
            if (!definition->takesValue) throw UsageError("option --" + name + " takes no value");
            value = argument.substr(equals + 1);
        } else if (definition->takesValue) {
            // The next argument is taken whatever it looks like, so "--out --gain" makes "--gain"
            // the value of --out.
            if (i + 1 >= arguments.size()) throw UsageError("option --" + name + " needs a value");
            value = arguments[++i];
        }
        values_[name] = value;
    }
}

void Arguments::expectPositionals(std::size_t least, std::size_t most, const char* synopsis) const {
    if (positionals_.size() < least) throw UsageError(std::string("missing arguments: expected ") + synopsis);
    if (positionals_.size() > most)
        throw UsageError("unexpected argument " + Quoted(positionals_[most]) + ": expected " + synopsis);
}

std::optional<std::string> Arguments::text(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    // Switches, and "--name=" with nothing after it, arrive here with an empty value.
    if (found->second.empty()) throw UsageError("option --" + name + " needs a value");
    return found->second;
}

std::optional<double> Arguments::number(const std::string& name, double least, double most) const {
    const std::optional<std::string> given = text(name);
    if (!given) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    // The whole string must parse: "3x" leaves end at "x" and fails, overflow sets ERANGE, and
    // "inf" or "nan" parse but are not finite; errno is cleared first so an earlier ERANGE cannot
    // leak in.
    const double value = std::strtod(given->c_str(), &end);
    if (end == given->c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        throw UsageError("--" + name + " wants a number, not " + Quoted(*given));
    if (value < least || value > most)
        throw UsageError("--" + name + " " + *given + " is out of range (" + Shown(least) + " to " + Shown(most) + ")");
    return value;
}

std::optional<long> Arguments::integer(const std::string& name, long least, long most) const {
    const std::optional<std::string> given = text(name);
    if (!given) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    // Base 10, so "0x10" stops at "x" and fails instead of reading as hexadecimal.
    const long value = std::strtol(given->c_str(), &end, 10);
    if (end == given->c_str() || *end != '\0' || errno == ERANGE)
        throw UsageError("--" + name + " wants a whole number, not " + Quoted(*given));
    if (value < least || value > most)
        throw UsageError("--" + name + " " + *given + " is out of range (" + std::to_string(least) + " to " +
                         std::to_string(most) + ")");
    return value;
}

std::optional<std::size_t> Arguments::choice(const std::string& name, std::initializer_list<const char*> words) const {
    const std::optional<std::string> given = text(name);
    if (!given) return std::nullopt;
    std::size_t position = 0;
    std::string allowed;
    for (const char* word : words) {
        if (*given == word) return position;
        // Builds the message list as it goes: for {"a", "b", "c"} it reads "a or b or c"; a match
        // returns its index before the list is finished.
        allowed += (position++ ? " or " : "") + std::string(word);
    }
    throw UsageError("--" + name + " wants " + allowed + ", not " + Quoted(*given));
}

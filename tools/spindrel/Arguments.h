// A command's arguments: positionals and options written "--name value",
// "--name=value" or, for switches, "--name". Every check fails with a
// UsageError whose message names the offending option.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct OptionDefinition {
    const char* name;  // without the leading dashes
    bool takesValue;
};

class Arguments {
public:
    // "--" ends the options; everything after it is positional.
    Arguments(const std::vector<std::string>& arguments, std::initializer_list<OptionDefinition> options);

    // Fails unless there are between `least` and `most` positionals.
    void expectPositionals(std::size_t least, std::size_t most, const char* synopsis) const;
    const std::vector<std::string>& positionals() const { return positionals_; }

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    std::optional<std::string> text(const std::string& name) const;
    // A finite decimal number within [least, most].
    std::optional<double> number(const std::string& name, double least, double most) const;
    // A whole number within [least, most].
    std::optional<long> integer(const std::string& name, long least, long most) const;
    // One of the listed words; answers its position in the list.
    std::optional<std::size_t> choice(const std::string& name, std::initializer_list<const char*> words) const;

private:
    std::vector<std::string> positionals_;
    std::map<std::string, std::string> values_;
};

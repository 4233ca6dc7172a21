// Checks of option values for CLI11, with messages that name what was wrong
// and what would do; CLI11 puts the option's name in front.
#pragma once

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <string>

// A finite decimal number within [least, most].
CLI::Validator NumberIn(double least, double most);
// A whole number within [least, most].
CLI::Validator WholeNumberIn(long long least, long long most);
// One of the words.
CLI::Validator OneOf(std::initializer_list<const char*> words);

// How a command fails: a mistake on the command line, a failure while doing
// the work, or a stop that a signal asked for. Each carries a one-line
// message; main() prints it and picks the exit status (2, 1, 128 + signal).
#pragma once

#include <stdexcept>

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct UsageError : ToolError {
    using ToolError::ToolError;
};

struct Interrupted : ToolError {
    explicit Interrupted(int caught) : ToolError("interrupted"), signal(caught) {}
    int signal;
};

// How a command fails: a mistake on the command line, or a failure while doing
// the work. Both carry a one-line message; the dispatcher prints it and picks
// the exit status.
#pragma once

#include <stdexcept>

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct UsageError : ToolError {
    using ToolError::ToolError;
};

// The few operating-system services the tool needs, kept out of the rest of
// its code so that it builds for Windows and POSIX systems alike.
#pragma once

#include <cstdio>
#include <filesystem>

// The running executable's own file.
std::filesystem::path ExecutablePath();
// True when the stream writes to a terminal (not a file or a pipe).
bool IsTerminal(std::FILE* stream);

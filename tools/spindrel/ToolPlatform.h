// The operating-system services the tool needs, kept out of the rest of its
// code so that it builds for Windows and POSIX systems alike.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The running executable's own file.
std::filesystem::path ExecutablePath();

// True when the stream writes to a terminal (not a file or a pipe).
bool IsTerminal(std::FILE* stream);
// The width in columns of the terminal the stream writes to; 0 when unknown.
int TerminalColumns(std::FILE* stream);

// True for an existing file that we may not write: no write permission for
// anyone (which root would otherwise ignore), or none for us.
bool IsReadOnly(const std::filesystem::path& path);

// Ctrl-C, SIGTERM and SIGHUP only raise a flag, so that the work stops at
// its next check and cleans up; a second such signal ends the process at
// once. Blocking calls (opening a FIFO nobody reads) return early.
void CatchStopSignals();
// The first stop signal caught, 0 while none came.
int StopSignal();
// Throws Interrupted once a stop signal came.
void StopIfAsked();
// "SIGINT" and so on.
std::string SignalName(int signal);

// The few operating-system services the runtime needs: where the plug-in's
// library lies, listing a folder, the failure log with its beep, pages from
// the system, a monotonic millisecond clock and the calling thread's identity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Folder of the plug-in library, ending with its separator; empty if unknown.
std::string ModuleDirectory();

// The module directory followed by the name, one leading separator dropped.
std::string ResolvePath(const std::string& name);

// Makes ResolvePath use `folder` (ending with its separator) in place of the
// module directory; empty goes back to the module directory. Tests point it
// at a temporary folder standing in for the library's.
void SetResolveFolder(const std::string& folder);

// Appends the names of the folder's files (no folders, no names starting with
// '.') in the order the system lists them.
void ListDirectory(const std::string& folder, std::vector<std::string>& names);

// Appends one line to the failure log and beeps; silent if the log can't open.
void WriteLog(const std::string& message);

// Where WriteLog writes and what it calls to beep; tests point these at their
// own folder and a counter.
void SetLogPath(const std::string& path);
const std::string& LogPath();
void SetBeep(void (*beep)());

// Zero-filled memory straight from the system, whole pages, released only
// by FreePages: unlike the C heap, it never hands back a recycled block that
// must be cleared again. Null when the system has none.
void* AllocateZeroedPages(std::size_t bytes);
void FreePages(void* pages, std::size_t bytes);
// Makes the pages from `first` (page-aligned) on resident and writable
// without writing them: values stay as they are, even beside a thread
// writing there. False where the system can't; the caller then writes to
// them itself.
bool PopulateForWriting(void* first, std::size_t bytes);

// Milliseconds since an arbitrary start, never going back.
std::int64_t MonotonicMilliseconds();

// The calling thread's identity, distinct among running threads. Safe on a
// host's own threads (the audio thread included): it neither allocates nor
// blocks, where a thread library's first call on a foreign thread may.
std::uintptr_t CurrentThreadId();

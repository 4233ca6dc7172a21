// The parts of the platform services that are the same everywhere.
#include "runtime/Platform.h"

#include <chrono>
#include <cstdio>

#include "runtime/PlatformNative.h"

namespace {

// The path lives in a function-local static, so DefaultLogPath runs on first use rather than
// during static initialisation, and SetLogPath replaces it for every later WriteLog.
std::string& logPath() {
    static std::string path = DefaultLogPath();
    return path;
}

// A null pointer silences WriteLog's beep; SetBeep swaps it, for instance for a counter.
void (*beepFunction)() = &PlatformBeep;

// Empty means ResolvePath asks ModuleDirectory again on each call.
std::string& resolveFolder() {
    static std::string folder;
    return folder;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// Example: with folder "/x/" the name "/a.png" becomes "/x/a.png", and "a.png" becomes the same.
std::string ResolvePath(const std::string& name) {
    const bool leadingSeparator = !name.empty() && IsSeparator(name[0]);
    const std::string& folder = resolveFolder().empty() ? ModuleDirectory() : resolveFolder();
    return folder + (leadingSeparator ? name.substr(1) : name);
}

void SetResolveFolder(const std::string& folder) { resolveFolder() = folder; }

// The trailing separator is kept: "a/b\\c.dll" gives "a/b\\", and a name without any separator
// gives empty.
std::string DirectoryOf(const std::string& path) {
    const std::size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

// Opening and closing for each line flushes every message; the beep sounds only after a line was
// written.
void WriteLog(const std::string& message) {
    std::FILE* file = std::fopen(logPath().c_str(), "a");
    if (!file) return;
    std::fprintf(file, "%s\n", message.c_str());
    std::fclose(file);
    if (beepFunction) beepFunction();
}

void SetLogPath(const std::string& path) { logPath() = path; }

const std::string& LogPath() { return logPath(); }

void SetBeep(void (*beep)()) { beepFunction = beep; }

// The first call fixes the start, so it returns 0 and later calls count from there.
std::int64_t MonotonicMilliseconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// A '/' is added only between a non-empty folder and the name: "dir" gives "dir/f", "dir/" and ""
// add nothing.
std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || IsSeparator(folder.back())) return folder + name;
    return folder + '/' + name;
}

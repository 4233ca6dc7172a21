/*
 * Wraps the OS calls the tool needs behind one interface, with Windows and POSIX branches chosen
 * at compile time. The stop-signal functions share one flag. CatchStopSignals installs a handler
 * that records the first signal, and StopSignal and StopIfAsked read it. StopIfAsked throws
 * Interrupted, so work unwinds at its next check.
 */
#include "tools/spindrel/ToolPlatform.h"

#include <csignal>
#include <cstdlib>

#include "tools/spindrel/ToolError.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include <vector>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Zero means no stop signal yet; a volatile sig_atomic_t is the kind of object a handler may
// write.
volatile std::sig_atomic_t caught = 0;

extern "C" void OnStopSignal(int signal) {
    if (caught == 0) {
        caught = signal;
        return;
    }
    // Asked twice: the user wants out now, clean or not.
    std::signal(signal, SIG_DFL);
    // With the default action restored, raising the signal again ends the process the way the
    // signal normally would.
    std::raise(signal);
}

constexpr int kStopSignals[] = {
    SIGINT, SIGTERM,
#if defined(SIGHUP)
    SIGHUP,
#endif
#if defined(SIGBREAK)
    SIGBREAK,  // Ctrl-Break in a Windows console
#endif
};

}  // namespace

fs::path ExecutablePath() {
#if defined(_WIN32)
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A length equal to the buffer size may mean the name was cut short, so the buffer doubles
        // and the call is retried.
        if (length < buffer.size()) return fs::path(std::wstring(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    // On Linux /proc/self/exe links to the running binary; any error gives an empty path.
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
#endif
}

bool IsTerminal(std::FILE* stream) {
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

int TerminalColumns(std::FILE* stream) {
#if defined(_WIN32)
    CONSOLE_SCREEN_BUFFER_INFO info;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (GetConsoleScreenBufferInfo(handle, &info)) return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
    // Falls back to COLUMNS when the stream is not a console. atoi gives 0 for text that is not a
    // number, which reads as unknown.
    if (const char* columns = std::getenv("COLUMNS")) return std::atoi(columns);
    return 0;
}

bool IsReadOnly(const fs::path& path) {
    std::error_code error;
    const fs::perms perms = fs::status(path, error).permissions();
    if (error) return false;
    constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((perms & kAnyWrite) == fs::perms::none) return true;
#if defined(_WIN32)
    return false;
#else
    // Some write bit is set, so the system is asked whether this process itself may write.
    return access(path.c_str(), W_OK) != 0;
#endif
}

void CatchStopSignals() {
    // A signal ignored when we start (nohup, a script's background job) stays
    // ignored.
    for (const int signal : kStopSignals) {
#if defined(_WIN32)
        if (std::signal(signal, OnStopSignal) == SIG_IGN) std::signal(signal, SIG_IGN);
#else
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        // No SA_RESTART: a blocking open or write returns, so the check comes.
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
#endif
    }
}

int StopSignal() { return caught; }

void StopIfAsked() {
    if (caught != 0) throw Interrupted(caught);
}

std::string SignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
#if defined(SIGHUP)
        case SIGHUP: return "SIGHUP";
#endif
#if defined(SIGBREAK)
        case SIGBREAK: return "SIGBREAK";
#endif
        default: return "signal " + std::to_string(signal);
    }
}

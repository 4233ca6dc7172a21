#include <windows.h>

#include "runtime/ModuleHandleWin32.h"
#include "runtime/Platform.h"
#include "runtime/PlatformNative.h"

std::string DefaultLogPath() {
    // No drive: the root folder of the process's current drive.
    return "\\vulm.log.txt";
}

void PlatformBeep() { Beep(2000, 200); }

std::string ModuleDirectory() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(PluginModule(), path, MAX_PATH);
    // 0 is a failure; a full buffer means the path was cut short.
    if (length == 0 || length >= MAX_PATH) return {};
    return DirectoryOf(std::string(path, length));
}

void ListDirectory(const std::string& folder, std::vector<std::string>& names) {
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA(JoinFolder(folder, "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = entry.cFileName;
        if (name.empty() || name[0] == '.') continue;
        const DWORD attributes = GetFileAttributesA(JoinFolder(folder, name).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        names.push_back(name);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

void* AllocateZeroedPages(std::size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreePages(void* pages, std::size_t) {
    if (pages) VirtualFree(pages, 0, MEM_RELEASE);
}

// Windows has no write-populating call that leaves values alone.
bool PopulateForWriting(void*, std::size_t) { return false; }

// Not pthread_self: winpthreads allocates a record for a thread it did not start.
std::uintptr_t CurrentThreadId() { return GetCurrentThreadId(); }

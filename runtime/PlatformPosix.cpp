#include <dirent.h>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include "runtime/Platform.h"
#include "runtime/PlatformNative.h"

std::string DefaultLogPath() {
    // The root of the file system, as the Windows build uses the root of the drive.
    return "/vulm.log.txt";
}

void PlatformBeep() {
    // Linux has no portable system beep; the log line is the report.
}

std::string ModuleDirectory() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ModuleDirectory), &info) || !info.dli_fname) return {};
    return DirectoryOf(info.dli_fname);
}

void ListDirectory(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat status {};
        if (stat(JoinFolder(folder, name).c_str(), &status) != 0) continue;
        if (S_ISDIR(status.st_mode)) continue;
        names.push_back(name);
    }
    closedir(dir);
}

void* AllocateZeroedPages(std::size_t bytes) {
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void FreePages(void* pages, std::size_t bytes) {
    if (pages) munmap(pages, bytes);
}

bool PopulateForWriting(void* first, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    return madvise(first, bytes, MADV_POPULATE_WRITE) == 0;
#else
    return false;  // headers older than Linux 5.14
#endif
}

std::uintptr_t CurrentThreadId() { return static_cast<std::uintptr_t>(pthread_self()); }

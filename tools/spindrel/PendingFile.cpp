#include "tools/spindrel/PendingFile.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "tools/spindrel/ToolError.h"

namespace fs = std::filesystem;

namespace {

std::string RandomTag() {
    std::random_device source;
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(source()));
    return tag;
}

}  // namespace

PendingFile::PendingFile(const std::string& destination) : destination_(destination) {
    const fs::path path(destination);
    std::error_code error;
    if (path.filename().empty() || fs::is_directory(path, error))
        throw ToolError(destination + " is a folder; give a file name");
    const fs::path folder = path.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error)) throw ToolError("no such folder: " + folder.string());
    // Hidden, and named after the destination, so a stray one is recognisable.
    temporary_ = (folder / ("." + path.filename().string() + "." + RandomTag() + ".tmp")).string();
}

PendingFile::~PendingFile() {
    if (committed_) return;
    std::error_code ignored;
    fs::remove(temporary_, ignored);
}

void PendingFile::commit() {
    std::error_code error;
    fs::rename(temporary_, destination_, error);
    if (error) throw ToolError("cannot write " + destination_ + ": " + error.message());
    committed_ = true;
}

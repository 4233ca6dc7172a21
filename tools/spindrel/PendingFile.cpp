/*
 * Decides at construction whether the destination is written as a stream or through a hidden
 * temporary file beside it; commit() renames that file into place. The destructor removes it if
 * commit never succeeded. An existing regular destination is resolved through canonical, so a
 * link's target is replaced rather than the link.
 */
#include "tools/spindrel/PendingFile.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "tools/spindrel/ToolError.h"
#include "tools/spindrel/ToolPlatform.h"

namespace fs = std::filesystem;

namespace {

std::string RandomTag() {
    std::random_device source;
    char tag[9];
    // Eight hex digits from one 32-bit draw make it unlikely that two runs' temporary names clash.
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(source()));
    return tag;
}

// /dev/stdout and /proc/self/fd/1 stand for an open file of the shell's:
// replacing what they point to would write where nobody reads.
bool NamesAnOpenStream(const fs::path& path) {
    const std::string text = path.string();
    // rfind at position 0 is a prefix test.
    return text.rfind("/dev/", 0) == 0 || text.rfind("/proc/", 0) == 0;
}

}  // namespace

PendingFile::PendingFile(const std::string& destination, bool replaceReadOnly) : destination_(destination) {
    fs::path path(destination);
    std::error_code error;
    // A path ending in a separator has no filename, so it counts as a folder even when it does not
    // exist.
    if (path.filename().empty() || fs::is_directory(path, error))
        throw ToolError(destination + " is a folder; give a file name");
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        if (fs::is_block_file(status)) throw ToolError(destination + " is a disk device; spindrel writes no disks");
        streams_ = true;
    } else if (fs::exists(status) && NamesAnOpenStream(path)) {
        streams_ = true;
    }
    if (streams_) {
        writePath_ = destination;
        return;
    }
    if (fs::exists(status)) {
        if (IsReadOnly(path) && !replaceReadOnly)
            throw ToolError(destination + " is read-only; give -y (--force) to replace it");
        path = fs::canonical(path, error);
        if (error) throw ToolError("cannot write " + destination + ": " + error.message());
        destination_ = path.string();
    }
    const fs::path folder = path.parent_path();
    // An empty parent means the current folder, which needs no check.
    if (!folder.empty() && !fs::is_directory(folder, error)) throw ToolError("no such folder: " + folder.string());
    // Hidden, and named after the destination, so a stray one is recognisable.
    writePath_ = (folder / ("." + path.filename().string() + "." + RandomTag() + ".tmp")).string();
}

PendingFile::~PendingFile() {
    // A stream was written in place, so there is nothing to remove.
    if (committed_ || streams_) return;
    std::error_code ignored;
    fs::remove(writePath_, ignored);
}

void PendingFile::commit() {
    if (streams_) return;
    std::error_code error;
    fs::rename(writePath_, destination_, error);
    if (error) throw ToolError("cannot write " + destination_ + ": " + error.message());
    committed_ = true;
}

// An output file written under a temporary name in its destination folder
// and renamed into place only once complete, so a failed or interrupted run
// leaves no partial file behind (and an existing file untouched).
#pragma once

#include <string>

class PendingFile {
public:
    // Fails with a ToolError when the destination's folder is missing or the
    // destination is a folder.
    explicit PendingFile(const std::string& destination);
    // Removes the temporary file unless committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& temporaryPath() const { return temporary_; }
    // Renames the finished (closed) temporary file to the destination.
    void commit();

private:
    std::string destination_;
    std::string temporary_;
    bool committed_ = false;
};

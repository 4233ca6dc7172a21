// Where an output file is written. A new or regular file is written under a
// temporary name in its destination folder and renamed into place only once
// complete, so a failed or interrupted run leaves no partial file behind (and
// an existing file untouched). A FIFO or a device (/dev/null, /dev/stdout) is
// written into as a stream and never replaced.
#pragma once

#include <string>

class PendingFile {
public:
    // Fails with a ToolError when the destination's folder is missing, the
    // destination is a folder or a disk, or it is read-only and
    // `replaceReadOnly` is false. A symbolic link is followed: the file it
    // points to is replaced, the link stays.
    explicit PendingFile(const std::string& destination, bool replaceReadOnly = false);
    // Removes the temporary file unless committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Where to write: the temporary file, or the stream itself.
    const std::string& writePath() const { return writePath_; }
    bool streams() const { return streams_; }
    // Renames the finished (closed) temporary file to the destination.
    void commit();

private:
    std::string destination_;
    std::string writePath_;
    bool streams_ = false;
    bool committed_ = false;
};

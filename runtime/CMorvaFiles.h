// File channels; channel 0 is the serialization channel through which the
// effect's state travels to and from the host's chunk.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/CMorvaStrings.h"
#include "runtime/FileRecord.h"

class CMorvaFiles : public CMorvaStrings {
public:
    CMorvaFiles() : files(1) {}

    // Exchanges one number with channel 0 in the direction of its mode.
    void FileVar(double& value);
    // The same for slider `number`'s shared value, the one the host sees: a
    // save or restore runs off the audio thread.
    void FileVarSlider(std::int32_t number);

    void OpenSerialForWriting();
    // Loads the block's whole 32-bit words. The block may be the channel's own
    // values (a host handing back the chunk it was given): it is read first.
    void OpenSerialForReading(const void* data, std::size_t byteCount);

    FileRecord& SerialChannel() { return files[0]; }

    std::vector<FileRecord> files;
};

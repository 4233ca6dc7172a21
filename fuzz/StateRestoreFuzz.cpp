// State restore from arbitrary bytes: whatever a project file holds reaches
// effSetChunk, with any declared size the host may pass. Afterwards the
// instance must still save a well-formed chunk, restore its own chunk to the
// same bytes (also when the host hands back the very pointer it was given),
// and process audio.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t flags = input.Byte();
    FuzzInstance instance;
    // Hosts restore projects both before and after starting the audio.
    if (flags & 1) instance.Start(48000, 256);

    // A few chunks in a row, as when a host flips through presets.
    for (int round = 0; round < 4 && !input.Empty(); ++round) {
        const std::size_t wanted = input.Take<std::uint16_t>() % 2048;
        std::size_t taken = 0;
        const std::uint8_t* bytes = input.Bytes(wanted, taken);
        // A buffer of exactly the chunk's size, so a read past its end shows.
        const std::vector<std::uint8_t> chunk(bytes, bytes + taken);
        VstIntPtr declared = static_cast<VstIntPtr>(taken);
        switch ((flags >> 1) & 3) {
            case 1: declared = static_cast<VstIntPtr>(taken / 2); break;   // less than the buffer holds
            case 2: declared = -1 - static_cast<VstIntPtr>(taken); break;  // nonsense from the host
            default: break;
        }
        void* pointer = chunk.empty() ? nullptr : const_cast<std::uint8_t*>(chunk.data());
        const VstIntPtr answer = instance.Dispatch(effSetChunk, (flags >> 3) & 1, declared, pointer);
        Require(answer == declared, "effSetChunk answers the size it was given");
    }

    const std::vector<std::uint8_t> saved = SaveChunk(instance);
    Require(saved.size() == 260, "the chunk is the marker and 64 values");
    instance.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(saved.size()), const_cast<std::uint8_t*>(saved.data()));
    Require(SaveChunk(instance) == saved, "a saved chunk restores to the same chunk");

    void* own = nullptr;
    const VstIntPtr ownSize = instance.Dispatch(effGetChunk, 0, 0, &own);
    instance.Dispatch(effSetChunk, 0, ownSize, own);
    Require(SaveChunk(instance) == saved, "restoring the plug-in's own chunk pointer is harmless");

    ProcessBlock(instance, input, 128, (flags >> 4) & 1, false);
    return 0;
}

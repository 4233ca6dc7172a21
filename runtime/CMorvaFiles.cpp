/*
 * Moves numbers between the effect's state and channel 0's float vector. An Open call sets the
 * mode and rewinds the position, then each FileVar or FileVarSlider call writes or reads the next
 * word. A save and its restore must therefore visit the same values in the same order.
 */
#include "runtime/CMorvaFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void CMorvaFiles::FileVar(double& value) {
    FileRecord& channel = files[0];
    if (channel.mode == FileRecord::kWriting) {
        const std::size_t k = static_cast<std::size_t>(channel.position);
        // Writing grows the vector to reach the position, zero-filling any gap, and narrows the
        // value to float.
        if (channel.values.size() < k + 1) channel.values.resize(k + 1, 0.0f);
        channel.values[k] = static_cast<float>(value);
        channel.position = static_cast<std::int32_t>(k + 1);
    } else if (channel.mode == FileRecord::kReading) {
        // Reading past the end, or in closed mode, leaves the value and the position untouched.
        if (channel.position >= 0 && static_cast<std::size_t>(channel.position) < channel.values.size()) {
            // A word that is not a finite number (a damaged project file) keeps
            // the value as it was instead of poisoning it and every later save.
            const float word = channel.values[static_cast<std::size_t>(channel.position)];
            if (std::isfinite(word)) value = word;
            ++channel.position;
        }
    }
}

void CMorvaFiles::FileVarSlider(std::int32_t number) {
    const double before = sharedSliders.Get(number);
    double value = before;
    FileVar(value);
    // Only a changed value is written back, so restoring an equal value leaves the shared bank
    // alone.
    if (value != before) sharedSliders.Set(number, value);
}

void CMorvaFiles::OpenSerialForWriting() {
    FileRecord& channel = files[0];
    channel.values.clear();
    channel.position = 0;
    channel.mode = FileRecord::kWriting;
}

void CMorvaFiles::OpenSerialForReading(const void* data, std::size_t byteCount) {
    // A null block loads nothing, and bytes past a multiple of four are dropped, so 10 bytes load
    // 2 words. The copy exists before the channel's vector is replaced.
    std::vector<float> loaded(data ? byteCount / 4 : 0);
    if (!loaded.empty()) std::memcpy(loaded.data(), data, loaded.size() * sizeof(float));
    FileRecord& channel = files[0];
    channel.values = std::move(loaded);
    channel.position = 0;
    channel.mode = FileRecord::kReading;
}

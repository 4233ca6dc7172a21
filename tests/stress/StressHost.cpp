/*
 * Implements the host side of the stress programs. It builds one plug-in instance through
 * CreatePluginInstance, giving it a callback that answers only the version and transport-time
 * requests from one unchanging transport. Start must follow construction and sends open, sample
 * rate, block size and resume in that order, and the destructor sends the close. ResidentBytes and
 * Megabytes measure this process's memory and print the amount.
 */
#include "tests/stress/StressHost.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "shell/PluginInstance.h"

namespace {

// A transport at 120 bpm in 4/4, playing; made once and only read after.
const VstTimeInfo& TimeInfo() {
    // A function-local static is initialised once, even when callbacks race on several threads.
    // Every field not set here stays zero because of the value-initialisation.
    static const VstTimeInfo info = [] {
        VstTimeInfo time{};
        time.sampleRate = 48000;
        time.tempo = 120;
        time.timeSigNumerator = 4;
        time.timeSigDenominator = 4;
        time.flags = kVstTransportPlaying | kVstTempoValid | kVstTimeSigValid | kVstPpqPosValid;
        return time;
    }();
    return info;
}

VstIntPtr HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    switch (opcode) {
        case audioMasterVersion: return kVstVersion;
        // The address of the static stays valid for the whole run, so handing it out on any thread
        // is fine.
        case audioMasterGetTime: return reinterpret_cast<VstIntPtr>(&TimeInfo());
        default: return 0;
    }
}

}  // namespace

StressInstance::StressInstance() : effect_(CreatePluginInstance(&HostCallback)) {
    // Exit code 2 marks a setup failure, distinct from the 1 a failed check gives.
    if (!effect_) {
        std::fprintf(stderr, "the plug-in gave no instance\n");
        std::exit(2);
    }
}

// Closes without suspending first, so the instance is left resumed.
StressInstance::~StressInstance() { Dispatch(effClose); }

VstIntPtr StressInstance::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) const {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void StressInstance::Start(float sampleRate, VstInt32 blockSize) const {
    Dispatch(effOpen);
    Dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    Dispatch(effSetBlockSize, 0, blockSize);
    // Value 1 resumes processing; a suspend sends 0.
    Dispatch(effMainsChanged, 0, 1);
}

std::int64_t ResidentBytes() {
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    // The second field of statm counts resident pages. A short read leaves resident at 0, so the
    // result is 0.
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    // For example, 1000 pages of 4096 bytes give 4096000 bytes.
    return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

std::string Megabytes(std::int64_t bytes) {
    char text[32];
    // For example, 3145728 bytes print as "3.0 MB".
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

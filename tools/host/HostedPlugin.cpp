/*
 * Creates a plug-in instance through the library's VST 2.4 entry point and acts as its host.
 * Dispatcher calls go out through the AEffect, and the plug-in's callbacks come back to Callback,
 * which finds the owning HostedPlugin through effect->user or, during creation, through the
 * thread-local creating pointer. Every callback but the time query is recorded with its thread and
 * with whether a process call was running, under a mutex, since audio and interface threads may
 * both call back. After close or the destructor, effect_ is null and every call through it does
 * nothing and answers zero or empty.
 */
#include "tools/host/HostedPlugin.h"

#include <cstring>

#include "tools/host/PluginLibrary.h"

namespace {

// The instance being created: the plug-in calls back before the host has its
// record and can tag it.
thread_local HostedPlugin* creating = nullptr;

// Set on the thread running a process call, so callbacks can tell where they
// came from.
thread_local bool processing = false;

// Sets the thread-local processing flag for the length of a process call, so callbacks made from
// inside it are recorded with duringProcess true, even if the plug-in throws.
class ProcessingScope {
public:
    ProcessingScope() { processing = true; }
    ~ProcessingScope() { processing = false; }
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;
};

constexpr std::size_t kTextBuffer = 256;

}  // namespace

std::unique_ptr<HostedPlugin> HostedPlugin::Create(const PluginLibrary& library, const HostSettings& settings,
                                                   std::string& error, const char* entryName) {
    const VstPluginMainProc entry = entryName ? library.entryPoint(entryName) : library.mainEntryPoint();
    if (!entry) {
        error = library.path() + ": no VST 2.4 entry point";
        return nullptr;
    }
    std::unique_ptr<HostedPlugin> plugin(new HostedPlugin(settings));
    // The plug-in may call back from inside the entry point, before effect->user can be set, so
    // creating bridges that window and is cleared right after.
    creating = plugin.get();
    AEffect* effect = entry(&HostedPlugin::Callback);
    creating = nullptr;
    // A non-null pointer without kEffectMagic is treated the same as no instance.
    if (!effect || effect->magic != kEffectMagic) {
        error = library.path() + ": the plug-in created no instance";
        return nullptr;
    }
    // From here on Callback routes by effect->user, so several instances on one thread each reach
    // their own record.
    effect->user = plugin.get();
    plugin->effect_ = effect;
    return plugin;
}

HostedPlugin::~HostedPlugin() {
    if (effect_) close();
}

VstIntPtr HostedPlugin::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) {
    // Falls back to creating when effect is null or its user is still unset.
    HostedPlugin* host = effect && effect->user ? static_cast<HostedPlugin*>(effect->user) : creating;
    return host ? host->answer(opcode, index, value, ptr, opt) : 0;
}

// Only the opcode is used; the other arguments are ignored for every callback answered here.
VstIntPtr HostedPlugin::answer(VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    // The time query comes with every block: recording it would grow the
    // record without bound over a long render, and cost the audio path an
    // allocation now and then, as no DAW does.
    if (opcode != audioMasterGetTime) {
        const std::lock_guard<std::mutex> hold(receivedLock_);
        received_.push_back({opcode, std::this_thread::get_id(), processing});
    }
    switch (opcode) {
        case audioMasterVersion: return settings_.versionAnswer;
        case audioMasterGetTime:
            // The pointer lies inside settings_, so it stays valid for the instance's lifetime and
            // reflects changes made through settings().
            return settings_.provideTimeInfo ? reinterpret_cast<VstIntPtr>(&settings_.timeInfo) : 0;
        default: return 0;
    }
}

std::vector<HostCall> HostedPlugin::receivedCalls() const {
    const std::lock_guard<std::mutex> hold(receivedLock_);
    return received_;
}

std::vector<VstInt32> HostedPlugin::receivedOpcodes() const {
    std::vector<VstInt32> opcodes;
    for (const HostCall& call : receivedCalls()) opcodes.push_back(call.opcode);
    return opcodes;
}

VstIntPtr HostedPlugin::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return effect_ ? effect_->dispatcher(effect_, opcode, index, value, ptr, opt) : 0;
}

void HostedPlugin::start(float sampleRate, VstInt32 blockSize) {
    // Stored before effOpen so any time query during start-up already reports this sample rate.
    settings_.timeInfo.sampleRate = sampleRate;
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
    resume();
}

void HostedPlugin::suspend() { dispatch(effMainsChanged, 0, 0); }

void HostedPlugin::resume() { dispatch(effMainsChanged, 0, 1); }

VstIntPtr HostedPlugin::close() {
    const VstIntPtr result = dispatch(effClose);
    // Cleared whatever effClose answers, so the destructor never sends effClose a second time.
    effect_ = nullptr;
    return result;
}

float HostedPlugin::getParameter(VstInt32 index) { return effect_ ? effect_->getParameter(effect_, index) : 0.0f; }

void HostedPlugin::setParameter(VstInt32 index, float value) {
    if (effect_) effect_->setParameter(effect_, index, value);
}

std::string HostedPlugin::text(VstInt32 opcode, VstInt32 index) {
    char buffer[kTextBuffer] = {};
    dispatch(opcode, index, 0, buffer);
    // Forces a terminator in case the plug-in filled all 256 bytes without one.
    buffer[kTextBuffer - 1] = '\0';
    return buffer;
}

std::string HostedPlugin::parameterName(VstInt32 index) { return text(effGetParamName, index); }

std::string HostedPlugin::parameterLabel(VstInt32 index) { return text(effGetParamLabel, index); }

std::string HostedPlugin::parameterDisplay(VstInt32 index) { return text(effGetParamDisplay, index); }

std::vector<std::uint8_t> HostedPlugin::getChunk() {
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    // A zero or negative size, or a null pointer, gives an empty vector; otherwise the bytes are
    // copied out of the memory the plug-in pointed to.
    if (size <= 0 || !data) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

VstIntPtr HostedPlugin::setChunk(const void* data, VstIntPtr size) {
    // The chunk size travels in value; the const_cast only fits the dispatcher's non-const pointer
    // parameter.
    return dispatch(effSetChunk, 0, size, const_cast<void*>(data));
}

void HostedPlugin::process(float** inputs, float** outputs, VstInt32 frames) {
    const ProcessingScope scope;
    if (effect_) effect_->processReplacing(effect_, inputs, outputs, frames);
}

void HostedPlugin::processDouble(double** inputs, double** outputs, VstInt32 frames) {
    const ProcessingScope scope;
    if (effect_) effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
}

void HostedPlugin::processStereo(std::vector<float>& left, std::vector<float>& right) {
    // Passing one pointer array as both inputs and outputs makes processing happen in place; the
    // frame count is the shorter vector's size, e.g. 512 and 500 give 500.
    float* channels[2] = {left.data(), right.data()};
    process(channels, channels, static_cast<VstInt32>(left.size() < right.size() ? left.size() : right.size()));
}

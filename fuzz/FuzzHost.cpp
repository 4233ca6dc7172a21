/*
 * Provides the host side of the fuzz targets: a host callback that answers version and time
 * queries from one shared FuzzTime, a wrapper that creates, starts and closes a plug-in instance,
 * and checks on texts, state chunks and processed audio. ReadHostTime rewrites the shared time
 * from the input, and the callback hands out its address on audioMasterGetTime. Process fills a
 * stereo block from the input, runs one processing call, then checks the floating-point mode and
 * the output samples. Every check goes through Require, which aborts on the first broken promise.
 */
#include "fuzz/FuzzHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/PluginInstance.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace {

// The host's rounding and denormal settings, which the plug-in may change
// only for the length of a call.
unsigned FloatingPointMode() {
#if defined(__SSE__) || defined(__x86_64__)
    // MXCSR holds the SSE rounding and denormal bits, so comparing it before and after a call
    // shows a mode the plug-in left changed; elsewhere 0 makes that check always pass.
    return _mm_getcsr();
#else
    return 0;
#endif
}

// TextProbe fills its buffer with this byte; a byte still equal to it counts as unwritten.
constexpr char kMarker = '\xA5';
// SaveChunk requires the first float of every saved chunk to equal this value.
constexpr float kStateMarker = -1000.0f;

VstIntPtr HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    switch (opcode) {
        case audioMasterVersion: return kVstVersion;
        // The address of the static info stays valid after the call returns; 0 when ReadHostTime
        // cleared provided.
        case audioMasterGetTime: return HostTime().provided ? reinterpret_cast<VstIntPtr>(&HostTime().info) : 0;
        default: return 0;
    }
}

// The left and right channels share one pattern, so the first mode-0 fill takes up to 64 samples'
// worth of input and a mode-0 second fill reuses it; fewer bytes than one sample gives words 0 and
// a silent channel. For example, 10 bytes with float samples give 2 words repeated, and the last 2
// bytes go unused.
template <typename Sample>
void Fill(std::vector<Sample>& channel, FuzzInput& input, std::uint8_t mode, std::vector<std::uint8_t>& pattern) {
    const std::size_t frames = channel.size();
    switch (mode % 5) {
        case 0: {  // any bit patterns, repeated
            if (pattern.empty()) {
                std::size_t taken = 0;
                const std::uint8_t* bytes = input.Bytes(64 * sizeof(Sample), taken);
                pattern.assign(bytes, bytes + taken);
            }
            const std::size_t words = pattern.size() / sizeof(Sample);
            for (std::size_t i = 0; i < frames; ++i) {
                if (words == 0) {
                    channel[i] = 0;
                    continue;
                }
                std::memcpy(&channel[i], pattern.data() + (i % words) * sizeof(Sample), sizeof(Sample));
            }
            break;
        }
        case 1: {  // the awkward values, interleaved with ordinary ones
            const Sample values[] = {static_cast<Sample>(input.SpecialDouble()),
                                     static_cast<Sample>(input.SpecialDouble()),
                                     static_cast<Sample>(input.SpecialDouble()), Sample(0.25)};
            for (std::size_t i = 0; i < frames; ++i) channel[i] = values[i % 4];
            break;
        }
        case 2: std::fill(channel.begin(), channel.end(), Sample(0)); break;
        case 3: std::fill(channel.begin(), channel.end(), static_cast<Sample>(1e-40)); break;
        default:
            for (std::size_t i = 0; i < frames; ++i) channel[i] = static_cast<Sample>(std::sin(0.05 * double(i)));
            break;
    }
}

template <typename Sample>
void Process(FuzzInstance& instance, FuzzInput& input, std::int32_t frames, bool inPlace) {
    // At least one frame is allocated so outL[0] exists for the empty-block check, while frames
    // itself, zero or negative included, reaches the plug-in unchanged.
    const std::size_t n = frames > 0 ? static_cast<std::size_t>(frames) : 1;
    // Outputs start at 7, outside +-1, so a sample the plug-in never wrote fails the range check.
    std::vector<Sample> inL(n), inR(n), outL(n, Sample(7)), outR(n, Sample(7));
    std::vector<std::uint8_t> pattern;
    const std::uint8_t mode = input.Byte();
    Fill(inL, input, mode, pattern);
    // The right channel's mode comes from the higher bits: mode 42 fills the left with zeros (42 %
    // 5 = 2) and the right from the pattern (42 >> 3 = 5, 5 % 5 = 0).
    Fill(inR, input, mode >> 3, pattern);
    Sample* inputs[2] = {inL.data(), inR.data()};
    Sample* outputs[2] = {outL.data(), outR.data()};
    // In place, the outputs alias the inputs, so the checks below read what the plug-in wrote over
    // its input.
    if (inPlace) {
        outputs[0] = inL.data();
        outputs[1] = inR.data();
    }

    AEffect* effect = instance.effect();
    const unsigned modeBefore = FloatingPointMode();
    if constexpr (sizeof(Sample) == sizeof(float))
        effect->processReplacing(effect, inputs, outputs, frames);
    else
        effect->processDoubleReplacing(effect, inputs, outputs, frames);
    Require(FloatingPointMode() == modeBefore, "processing restores the host's floating-point mode");

    if (frames <= 0) {
        // In place, outL still holds 7 but the inputs hold fill data, so only separate outputs can
        // show a write.
        Require(inPlace || (outL[0] == Sample(7) && outR[0] == Sample(7)), "no output written for an empty block");
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Sample l = outputs[0][i];
        const Sample r = outputs[1][i];
        Require(std::isfinite(l) && std::fabs(l) <= 1, "left output finite and within +-1");
        Require(std::isfinite(r) && std::fabs(r) <= 1, "right output finite and within +-1");
    }
}

}  // namespace

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

FuzzTime& HostTime() {
    static FuzzTime time;
    return time;
}

void ReadHostTime(FuzzInput& input) {
    FuzzTime& time = HostTime();
    // A full reset keeps nothing from the previous input.
    time = FuzzTime{};
    const std::uint8_t selector = input.Byte();
    // Bit 0 clear means time is answered; bit 1 randomises the fields even when it is not.
    time.provided = (selector & 1) == 0;
    time.info.sampleRate = 44100;
    time.info.tempo = 120;
    time.info.timeSigNumerator = 4;
    time.info.timeSigDenominator = 4;
    if (selector & 2) {
        time.info.tempo = input.SpecialDouble();
        time.info.ppqPos = input.SpecialDouble();
        time.info.timeSigNumerator = input.Take<VstInt32>();
        time.info.timeSigDenominator = input.Take<VstInt32>();
        time.info.flags = input.Take<VstInt32>();
    }
}

FuzzInstance::FuzzInstance() : effect_(CreatePluginInstance(&HostCallback)) {
    Require(effect_ && effect_->magic == kEffectMagic, "a host that answers its version gets an instance");
}

FuzzInstance::~FuzzInstance() {
    if (effect_) effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f);
}

VstIntPtr FuzzInstance::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void FuzzInstance::Start(float sampleRate, VstInt32 blockSize) {
    Dispatch(effOpen);
    Dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    Dispatch(effSetBlockSize, 0, blockSize);
    Dispatch(effMainsChanged, 0, 1);
}

void FuzzInstance::Reopen() {
    // The new instance is neither opened nor started; callers repeat Start if they need it.
    Require(Dispatch(effClose) == 1, "effClose answers 1");
    effect_ = CreatePluginInstance(&HostCallback);
    Require(effect_ != nullptr, "a closed instance can be replaced");
}

TextProbe::TextProbe() { std::memset(bytes_, kMarker, kSize); }

bool TextProbe::Untouched() const {
    for (char c : bytes_)
        if (c != kMarker) return false;
    return true;
}

void TextProbe::Check(std::size_t capacity, const char* what) const {
    // With capacity 8, writing "abcdefgh" plus its terminator puts '\0' at index 8 and fails here;
    // a text that stops short must still end inside the first capacity bytes.
    for (std::size_t i = capacity; i < kSize; ++i) Require(bytes_[i] == kMarker, what);
    if (Untouched()) return;
    Require(std::memchr(bytes_, '\0', capacity) != nullptr, what);
}

std::vector<std::uint8_t> SaveChunk(FuzzInstance& instance) {
    void* data = nullptr;
    const VstIntPtr size = instance.Dispatch(effGetChunk, 0, 0, &data);
    Require(size > 0 && size % 4 == 0 && data != nullptr, "the chunk is a whole number of words");
    // The copy lets callers compare it after a later effSetChunk rewrites the plug-in's own
    // buffer.
    std::vector<std::uint8_t> chunk(static_cast<const std::uint8_t*>(data),
                                    static_cast<const std::uint8_t*>(data) + size);
    float word = 0;
    std::memcpy(&word, chunk.data(), sizeof word);
    Require(word == kStateMarker, "the chunk starts with its marker");
    // Words start at offset 4, past the marker already checked.
    for (std::size_t at = 4; at < chunk.size(); at += 4) {
        std::memcpy(&word, chunk.data() + at, sizeof word);
        Require(std::isfinite(word), "every saved value is a finite number");
    }
    return chunk;
}

void ProcessBlock(FuzzInstance& instance, FuzzInput& input, std::int32_t frames, bool doublePrecision, bool inPlace) {
    if (doublePrecision)
        Process<double>(instance, input, frames, inPlace);
    else
        Process<float>(instance, input, frames, inPlace);
}

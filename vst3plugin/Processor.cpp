/*
 * Implements the processing side of the plug-in over one HostedEffect instance. initialize creates
 * the instance at the current setup; setupProcessing and setActive then hand it the rate and block
 * size, and resume or suspend it. Each process call first queues the block's parameter changes in
 * changes_, then runs the block in spans split at change offsets, with the bypass capturing the
 * input before the effect runs and mixing into its output after. Changes still left over are
 * applied at the end of the call. active_ is atomic because process reads it while setActive and
 * terminate write it.
 */
#include "vst3plugin/Processor.h"

#include <algorithm>
#include <cmath>

#include "effect/GateTiming.h"
#include "effect/Sliders.h"
#include "effect/TMorvaEffect.h"
#include "runtime/Conventions.h"
#include "vst3plugin/EffectHandover.h"
#include "vst3plugin/Identifiers.h"
#include "vst3plugin/NoThrow.h"
#include "vst3plugin/Parameters.h"
#include "vst3plugin/StateChunk.h"
#include "vst3plugin/Text.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr char kInputBusName[] = "Stereo In";
constexpr char kOutputBusName[] = "Stereo Out";
constexpr int32 kOneBus = 1;
constexpr int32 kNoBuses = 0;
constexpr int32 kStereoChannels = 2;
// One bit per channel, both set: 3 for stereo, telling the host every output channel is silent.
constexpr uint64 kAllChannelsSilent = (uint64{1} << kStereoChannels) - 1;

// Short enough not to smear a transient, long enough not to click.
constexpr double kBypassFadeSeconds = 0.01;

// Beyond the gate's closing, the delay line still plays what it holds: its
// latency plus the widest flutter swing (the depth's full range, in samples).
constexpr double kDelayLineFrames = TMorvaEffect::kLatencySamples + SliderOf(kFlutterDepthSlider).maximum;

// Only the first audio bus in each direction exists; any other index or media type is refused.
bool IsMainAudioBus(MediaType type, BusDirection dir, int32 index) {
    return type == kAudio && (dir == kInput || dir == kOutput) && index == 0;
}

// The buffer of a channel the host gave, or null.
template <class Sample>
Sample* ChannelOf(const AudioBusBuffers* buses, int32 busCount, int channel);

template <>
float* ChannelOf<float>(const AudioBusBuffers* buses, int32 busCount, int channel) {
    // Any missing piece, such as a mono bus asked for channel 1, gives null so the caller can
    // substitute a spare buffer.
    if (buses == nullptr || busCount < 1 || buses[0].numChannels <= channel || buses[0].channelBuffers32 == nullptr)
        return nullptr;
    return buses[0].channelBuffers32[channel];
}

template <>
double* ChannelOf<double>(const AudioBusBuffers* buses, int32 busCount, int channel) {
    if (buses == nullptr || busCount < 1 || buses[0].numChannels <= channel || buses[0].channelBuffers64 == nullptr)
        return nullptr;
    return buses[0].channelBuffers64[channel];
}

}  // namespace

tresult Processor::initialize(FUnknown* context) {
    // A second initialize is refused so the existing instance is not replaced.
    if (effect_) return kResultFalse;
    return NoThrow([&] {
        // Created at setup_'s current rate and block size, which are the class defaults if
        // setupProcessing has not run yet.
        std::shared_ptr<HostedEffect> effect =
            HostedEffect::Create(static_cast<float>(setup_.sampleRate), setup_.maxSamplesPerBlock);
        if (!effect) return kInternalError;
        RegisterEffect(effect);
        effect_ = std::move(effect);
        // Kept so connect can pass it to SendEffect.
        hostContext_ = IPtr<FUnknown>::share(context);
        return kResultOk;
    });
}

tresult Processor::terminate() {
    // exchange makes suspend run at most once, even if setActive(false) already ran.
    if (active_.exchange(false) && effect_) effect_->suspend();
    hostContext_.reset();
    // Only this shared pointer is dropped; the instance lives on while any other holder keeps it.
    effect_.reset();
    return kResultOk;
}

tresult Processor::getControllerClassId(TUID classId) {
    if (classId == nullptr) return kInvalidArgument;
    vst3ids::kControllerUid.copyTo(classId);
    return kResultOk;
}

int32 Processor::getBusCount(MediaType type, BusDirection dir) {
    return type == kAudio && (dir == kInput || dir == kOutput) ? kOneBus : kNoBuses;
}

tresult Processor::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) {
    if (!IsMainAudioBus(type, dir, index)) return kInvalidArgument;
    bus = BusInfo{};
    bus.mediaType = kAudio;
    bus.direction = dir;
    bus.channelCount = kStereoChannels;
    CopyToUtf16(bus.name, dir == kInput ? kInputBusName : kOutputBusName);
    bus.busType = kMain;
    bus.flags = BusInfo::kDefaultActive;
    return kResultOk;
}

tresult Processor::activateBus(MediaType type, BusDirection dir, int32 index, TBool) {
    return IsMainAudioBus(type, dir, index) ? kResultOk : kInvalidArgument;
}

tresult Processor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                      int32 numOuts) {
    const bool stereo = numIns == kOneBus && numOuts == kOneBus && inputs != nullptr && outputs != nullptr &&
                        inputs[0] == SpeakerArr::kStereo && outputs[0] == SpeakerArr::kStereo;
    // Anything else is refused: the buses stay stereo.
    return stereo ? kResultTrue : kResultFalse;
}

tresult Processor::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arrangement) {
    if (!IsMainAudioBus(kAudio, dir, index)) return kInvalidArgument;
    arrangement = SpeakerArr::kStereo;
    return kResultOk;
}

tresult Processor::canProcessSampleSize(int32 symbolicSampleSize) {
    return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

uint32 Processor::getLatencySamples() {
    // The instance reports it from the moment it exists; before that, what it will report.
    return static_cast<uint32>(effect_ ? effect_->latency() : TMorvaEffect::kLatencySamples);
}

uint32 Processor::getTailSamples() {
    // Without the gate the noise never stops.
    const double gate =
        effect_ ? effect_->parameterValue(ParameterOf(kGateSlider)) : SliderOf(kGateSlider).factoryValue;
    // Any gate value other than 1 gives an infinite tail. With the gate on, the tail is the gate's
    // closing time plus the delay line's contents, rounded up to whole frames.
    if (!Equals(gate, 1)) return kInfiniteTail;
    return static_cast<uint32>(std::ceil(GateClosingFrames(setup_.sampleRate) + kDelayLineFrames));
}

tresult Processor::setupProcessing(ProcessSetup& setup) {
    // The instance takes a new rate and block size only while suspended.
    if (active_.load()) return kResultFalse;
    // The negated comparison also turns away a NaN rate, since every comparison with NaN is false.
    if (!(setup.sampleRate > 0) || !std::isfinite(setup.sampleRate) || setup.maxSamplesPerBlock <= 0 ||
        canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kInvalidArgument;
    return NoThrow([&] {
        // Stored before anything else, so prepareBuffers sizes everything from the new setup.
        setup_ = setup;
        if (effect_) {
            effect_->setSampleRate(static_cast<float>(setup_.sampleRate));
            effect_->setBlockSize(setup_.maxSamplesPerBlock);
        }
        prepareBuffers();
        return kResultOk;
    });
}

void Processor::prepareBuffers() {
    const int32 capacity = setup_.maxSamplesPerBlock;
    const auto frames = static_cast<std::size_t>(capacity);
    // Each spare channel holds one full block, the most processSpan hands the effect at a time.
    for (auto* channels : {&spare32_.silence, &spare32_.discard}) channels->assign(frames, 0.0f);
    for (auto* channels : {&spare64_.silence, &spare64_.discard}) channels->assign(frames, 0.0);
    // The crossfade length in frames, 10 ms: 441 frames at 44.1 kHz and 480 at 48 kHz.
    const auto fade = static_cast<int32>(std::lround(setup_.sampleRate * kBypassFadeSeconds));
    bypass_.prepare(static_cast<int32>(getLatencySamples()), capacity, fade);
}

tresult Processor::setActive(TBool state) {
    if (!effect_) return kNotInitialized;
    if (!state) {
        if (active_.exchange(false)) effect_->suspend();
        return kResultOk;
    }
    if (active_.load()) return kResultOk;
    return NoThrow([&] {
        // Covers a host that activates without ever calling setupProcessing; the buffers are then
        // sized from the defaults.
        if (!bypass_.prepared()) prepareBuffers();
        bypass_.reset();
        effect_->resume();
        active_.store(true);
        return kResultOk;
    });
}

void Processor::applyChange(ParamID id, ParamValue value) {
    const vst3params::Parameter* const parameter = vst3params::Find(id);
    // Unknown ids and non-finite values are dropped rather than passed to the instance.
    if (parameter == nullptr || !std::isfinite(value)) return;
    // The bypass never reaches the instance; it only switches the bypass mixer, on from normalised
    // 0.5 upwards.
    if (parameter->slider == nullptr)
        bypass_.setBypassed(vst3params::ToPlain(*parameter, value) != 0);
    else
        effect_->setParameterNormalized(parameter->slider->parameter, value);
}

template <class Sample>
void Processor::processSpan(ProcessData& data, int32 offset, int32 frames) {
    Sample* inputs[kChannels];
    Sample* outputs[kChannels];
    SpareChannels<Sample>& spare = this->spare<Sample>();
    for (int32 done = 0; done < frames;) {
        // Never more at once than the buffers were made for.
        const int32 part = std::min(frames - done, bypass_.blockCapacity());
        for (int c = 0; c < kChannels; ++c) {
            Sample* const in = ChannelOf<Sample>(data.inputs, data.numInputs, c);
            Sample* const out = ChannelOf<Sample>(data.outputs, data.numOutputs, c);
            // A missing input reads zeros and a missing output writes into the discard buffer, so
            // the instance always gets both channels. The offset places this part inside the
            // host's block.
            inputs[c] = in != nullptr ? in + offset + done : spare.silence.data();
            outputs[c] = out != nullptr ? out + offset + done : spare.discard.data();
        }
        // The inputs are captured before the effect runs because a host may pass the same buffers
        // for input and output, and process would then overwrite them.
        bypass_.capture(inputs, part);
        effect_->process(inputs, outputs, part);
        bypass_.mix(outputs, part);
        done += part;
    }
}

template <class Sample>
void Processor::processSpans(ProcessData& data) {
    const auto apply = [this](ParamID id, ParamValue value) { applyChange(id, value); };
    // The instance takes parameter values at the start of each call: a
    // change at an offset splits the block there.
    int32 position = 0;
    while (position < data.numSamples) {
        changes_.applyThrough(position, apply);
        // Runs to the next queued change, or to the block's end when none is left.
        const int32 end = changes_.nextAfter(position, data.numSamples);
        processSpan<Sample>(data, position, end - position);
        position = end;
    }
}

tresult Processor::process(ProcessData& data) {
    // Negative frame counts, and sample sizes other than 32 and 64 bits, are refused before
    // anything is read.
    if (data.numSamples < 0 || canProcessSampleSize(data.symbolicSampleSize) != kResultTrue) return kInvalidArgument;
    if (!effect_) return kNotInitialized;
    const auto apply = [this](ParamID id, ParamValue value) { applyChange(id, value); };
    // Changes are queued even while suspended, so their values still reach the instance through
    // the final applyThrough.
    changes_.start(data.inputParameterChanges, apply);
    const bool active = active_.load(std::memory_order_relaxed);
    if (data.symbolicSampleSize == kSample64)
        active ? processSpans<double>(data) : silenceOutputs<double>(data);
    else
        active ? processSpans<float>(data) : silenceOutputs<float>(data);
    // Changes at or beyond the block's end, and every change of a block
    // without frames, apply for the next block.
    changes_.applyThrough(ChangeTimeline::kEnd, apply);
    // Marks the outputs silent only when suspended; an active block is never flagged silent, even
    // if the effect's output is.
    if (data.outputs != nullptr && data.numOutputs > 0) data.outputs[0].silenceFlags = active ? 0 : kAllChannelsSilent;
    // A suspended instance makes no sound: only a block without frames is in order.
    return active || data.numSamples == 0 ? kResultOk : kNotInitialized;
}

template <class Sample>
void Processor::silenceOutputs(ProcessData& data) {
    for (int c = 0; c < kChannels; ++c) {
        // Only channels the host gave are cleared, numSamples frames each.
        if (Sample* const out = ChannelOf<Sample>(data.outputs, data.numOutputs, c))
            std::fill(out, out + data.numSamples, Sample{0});
    }
}

tresult Processor::setState(IBStream* state) {
    if (!effect_) return kNotInitialized;
    StateChunk chunk{};
    // A short stream or a chunk without the marker leaves the instance's state untouched.
    if (!ReadChunk(state, chunk)) return kResultFalse;
    return NoThrow([&] {
        effect_->restoreState(chunk.data(), static_cast<uint32>(chunk.size()));
        return kResultOk;
    });
}

tresult Processor::getState(IBStream* state) {
    if (state == nullptr) return kInvalidArgument;
    if (!effect_) return kNotInitialized;
    return NoThrow([&] {
        // Held until the chunk is written, because the pointer saveState hands out refers to the
        // instance's one buffer, which the next save would refill.
        const std::lock_guard<std::mutex> turn(saveTurn_);
        const void* chunk = nullptr;
        const std::uint32_t bytes = effect_->saveState(&chunk);
        // Zero bytes means the instance produced no chunk.
        if (bytes == 0) return kInternalError;
        return WriteAll(state, chunk, bytes) ? kResultOk : kResultFalse;
    });
}

// The one message goes out at once, so the peer needs no keeping. Without
// a host that makes messages the controller opens its editor over an
// instance of its own.
tresult Processor::connect(IConnectionPoint* other) {
    if (other == nullptr) return kInvalidArgument;
    // Without an instance nothing is sent, and connect still succeeds.
    if (effect_) SendEffect(hostContext_.get(), other, *effect_);
    return kResultOk;
}

tresult Processor::disconnect(IConnectionPoint* other) { return other != nullptr ? kResultOk : kInvalidArgument; }

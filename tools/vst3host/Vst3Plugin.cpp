/*
 * Builds a VST 3 effect from a loaded module and drives it through its host-facing life cycle.
 * Create picks the first audio effect class and initialises the component, then queries its audio
 * processor. It builds and initialises the controller the component names and gives it a component
 * handler. It connects the two sides through connect() and copies the component's state into the
 * controller. setup/start (or begin) prepare the plug-in for process(), which wraps caller buffers
 * into one stereo bus per call. close() stops processing, disconnects, terminates both sides,
 * drops the extra references and then reports each object's final release count. The destructor
 * calls close(), and a second close finds component_ empty and does nothing.
 */
#include "tools/vst3host/Vst3Plugin.h"

#include <algorithm>
#include <cstring>

#include "tools/vst3host/MemoryStream.h"

using namespace Steinberg;

// Counts components the factory produced, whether or not their initialize then succeeded.
std::atomic<int> Vst3Plugin::made_{0};

namespace {

constexpr int32 kStereoChannels = 2;

// The first audio effect class the factory lists, as a host picks it.
bool FindProcessorClass(IPluginFactory& factory, Uid& cid) {
    for (int32 i = 0; i < factory.countClasses(); ++i) {
        PClassInfo info{};
        if (factory.getClassInfo(i, &info) != kResultOk) continue;
        // strncmp is bounded by the field size, so a category that fills the array without a
        // terminator is still compared safely.
        if (std::strncmp(info.category, kVstAudioEffectClass, sizeof info.category) == 0) {
            std::memcpy(cid.bytes, info.cid, sizeof cid.bytes);
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<Vst3Plugin> Vst3Plugin::Create(const Vst3Module& module, std::string& error, Connection connection) {
    // On each early return below, `plugin` is destroyed and its destructor's close() tears down
    // whatever had been made so far.
    std::unique_ptr<Vst3Plugin> plugin(new Vst3Plugin);
    // The cast goes through Vst::IHostApplication so the FUnknown handed on is that interface's
    // base.
    FUnknown* const context = static_cast<Vst::IHostApplication*>(&module.context());

    Uid processorCid{};
    if (!FindProcessorClass(*module.factory(), processorCid)) {
        error = "the factory lists no audio effect class";
        return nullptr;
    }
    plugin->component_ = module.create<Vst::IComponent>(processorCid);
    if (!plugin->component_) {
        error = "the factory made no IComponent";
        return nullptr;
    }
    made_.fetch_add(1, std::memory_order_relaxed);
    if (plugin->component_->initialize(context) != kResultOk) {
        error = "the component refused initialize";
        return nullptr;
    }
    // The processor is the same object seen through another interface, so it holds an extra
    // reference that close() drops before counting.
    plugin->processor_ = IPtr<Vst::IAudioProcessor>::query(plugin->component_.get());
    if (!plugin->processor_) {
        error = "the component is no IAudioProcessor";
        return nullptr;
    }

    Uid controllerCid{};
    if (plugin->component_->getControllerClassId(controllerCid.bytes) != kResultOk) {
        error = "the component names no controller class";
        return nullptr;
    }
    plugin->controller_ = module.create<Vst::IEditController>(controllerCid);
    if (!plugin->controller_ || plugin->controller_->initialize(context) != kResultOk) {
        error = "the controller class gave no initialised IEditController";
        return nullptr;
    }
    plugin->handler_ = IPtr<ComponentHandler>::adopt(ComponentHandler::Make());
    // The handler is set before connecting so the controller can report edits from the start.
    plugin->controller_->setComponentHandler(plugin->handler_.get());

    if (!plugin->connect(connection, error)) return nullptr;

    // The controller starts from the processor's state, as after a load.
    const auto state = IPtr<MemoryStream>::adopt(MemoryStream::Make());
    // If getState fails, the controller keeps its own defaults and creation still succeeds.
    if (plugin->component_->getState(state.get()) == kResultOk) {
        // Writing left the stream at its end; without this seek the controller would read nothing.
        state->seek(0, kIBSeekSet, nullptr);
        plugin->controller_->setComponentState(state.get());
    }
    return plugin;
}

bool Vst3Plugin::connect(Connection connection, std::string& error) {
    if (connection == Connection::kNone) return true;
    // Both queries run only when a connection is asked for, so with kNone these stay empty and
    // close() skips disconnecting.
    componentPoint_ = IPtr<Vst::IConnectionPoint>::query(component_.get());
    controllerPoint_ = IPtr<Vst::IConnectionPoint>::query(controller_.get());
    if (!componentPoint_ || !controllerPoint_) {
        error = "the component or the controller is no IConnectionPoint";
        return false;
    }
    if (connection == Connection::kThroughProxies) {
        // toController_ wraps the controller's point and is the component's peer, and toComponent_
        // the reverse; share adds a reference, so the proxies are held twice until close().
        toController_ = IPtr<ConnectionProxy>::adopt(ConnectionProxy::Make(controllerPoint_.get()));
        toComponent_ = IPtr<ConnectionProxy>::adopt(ConnectionProxy::Make(componentPoint_.get()));
        componentPeer_ = IPtr<Vst::IConnectionPoint>::share(toController_.get());
        controllerPeer_ = IPtr<Vst::IConnectionPoint>::share(toComponent_.get());
    } else {
        // In a direct connection each side's peer is the other side's own point.
        componentPeer_ = controllerPoint_;
        controllerPeer_ = componentPoint_;
    }
    // The controller first, so it is listening when the processor speaks.
    if (controllerPoint_->connect(controllerPeer_.get()) != kResultOk ||
        componentPoint_->connect(componentPeer_.get()) != kResultOk) {
        error = "a connect was refused";
        return false;
    }
    return true;
}

std::vector<std::string> Vst3Plugin::messagesToController() const {
    // Empty unless the connection went through proxies.
    return toController_ ? toController_->passedIds() : std::vector<std::string>{};
}

bool Vst3Plugin::setup(double sampleRate, int32 maxBlock, int32 sampleSize, int32 processMode) {
    Vst::SpeakerArrangement inputs[] = {Vst::SpeakerArr::kStereo};
    Vst::SpeakerArrangement outputs[] = {Vst::SpeakerArr::kStereo};
    // One stereo input bus and one stereo output bus; anything but kResultTrue counts as a
    // refusal.
    if (processor_->setBusArrangements(inputs, 1, outputs, 1) != kResultTrue) return false;
    if (processor_->canProcessSampleSize(sampleSize) != kResultTrue) return false;
    // ProcessSetup's fields in declaration order; setup_ is stored before setupProcessing and
    // process() later reads its processMode.
    setup_ = {processMode, sampleSize, maxBlock, sampleRate};
    if (processor_->setupProcessing(setup_) != kResultOk) return false;
    return component_->activateBus(Vst::kAudio, Vst::kInput, 0, true) == kResultOk &&
           component_->activateBus(Vst::kAudio, Vst::kOutput, 0, true) == kResultOk;
}

bool Vst3Plugin::start() {
    // On refusal active_ stays false, so stop() won't deactivate what never activated.
    if (component_->setActive(true) != kResultOk) return false;
    active_ = true;
    // Hosts may answer kNotImplemented here; only a refusal counts.
    processing_ = processor_->setProcessing(true) != kResultFalse;
    return processing_;
}

void Vst3Plugin::stop() {
    // The flags make stop() safe to repeat and let close() call it whatever state the plug-in is
    // in.
    if (processing_) processor_->setProcessing(false);
    processing_ = false;
    if (active_) component_->setActive(false);
    active_ = false;
}

bool Vst3Plugin::begin(double sampleRate, int32 maxBlock, int32 sampleSize, int32 processMode) {
    return setup(sampleRate, maxBlock, sampleSize, processMode) && start();
}

template <class Sample>
tresult Vst3Plugin::process(Sample* const inputs[2], Sample* const outputs[2], int32 frames,
                            Vst::IParameterChanges* changes, Vst::IParameterChanges* outputChanges) {
    constexpr bool kDouble = sizeof(Sample) == sizeof(double);
    // The caller's pointer arrays are const; these local copies give AudioBusBuffers the mutable
    // channel arrays it takes, and they live only for this call.
    Sample* in[kStereoChannels] = {inputs[0], inputs[1]};
    Sample* out[kStereoChannels] = {outputs[0], outputs[1]};
    Vst::AudioBusBuffers input{}, output{};
    input.numChannels = output.numChannels = kStereoChannels;
    // The sample type chooses between the 32- and 64-bit buffer fields, and symbolicSampleSize
    // below tells the processor which one is filled.
    if constexpr (kDouble) {
        input.channelBuffers64 = in;
        output.channelBuffers64 = out;
    } else {
        input.channelBuffers32 = in;
        output.channelBuffers32 = out;
    }
    Vst::ProcessData data{};
    data.processMode = setup_.processMode;
    data.symbolicSampleSize = kDouble ? Vst::kSample64 : Vst::kSample32;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    data.inputParameterChanges = changes;
    data.outputParameterChanges = outputChanges;
    const tresult result = processor_->process(data);
    // The plug-in sets silenceFlags during process, so they are read afterwards.
    outputSilence_ = output.silenceFlags;
    return result;
}

// The template is defined in this file, so both sample types are instantiated here for callers
// elsewhere.
template tresult Vst3Plugin::process<float>(float* const[2], float* const[2], int32, Vst::IParameterChanges*,
                                            Vst::IParameterChanges*);
template tresult Vst3Plugin::process<double>(double* const[2], double* const[2], int32, Vst::IParameterChanges*,
                                             Vst::IParameterChanges*);

std::vector<std::uint8_t> Vst3Plugin::componentState() {
    const auto stream = IPtr<MemoryStream>::adopt(MemoryStream::Make());
    // A failed getState and an empty state both give an empty vector.
    if (component_->getState(stream.get()) != kResultOk) return {};
    return stream->bytes();
}

tresult Vst3Plugin::loadState(const std::vector<std::uint8_t>& bytes, std::int32_t readLimit) {
    // Each side gets its own stream, so each starts reading at byte 0 under the same read limit.
    const auto forComponent = IPtr<MemoryStream>::adopt(MemoryStream::Make(bytes));
    forComponent->limitReads(readLimit);
    const tresult result = component_->setState(forComponent.get());
    // On refusal the controller is left untouched, keeping it in step with the component's
    // previous state.
    if (result != kResultOk) return result;
    const auto forController = IPtr<MemoryStream>::adopt(MemoryStream::Make(bytes));
    forController->limitReads(readLimit);
    controller_->setComponentState(forController.get());
    return result;
}

Teardown Vst3Plugin::close() {
    Teardown counts;
    // After a first close() component_ is empty, so a later close or the destructor returns
    // all-zero counts.
    if (!component_) return counts;
    stop();
    if (componentPoint_ && controllerPoint_) {
        componentPoint_->disconnect(componentPeer_.get());
        controllerPoint_->disconnect(controllerPeer_.get());
    }
    if (controller_) {
        // The handler is detached before terminate so the controller stops calling back into the
        // host.
        controller_->setComponentHandler(nullptr);
        controller_->terminate();
    }
    component_->terminate();

    // Our own extra references first, so each last release tells whether the
    // plug-in still holds anything.
    componentPeer_.reset();
    controllerPeer_.reset();
    componentPoint_.reset();
    controllerPoint_.reset();
    processor_.reset();
    // take() empties the holder and the single release then answers the remaining count; an empty
    // holder gives 0.
    const auto last = [](auto& held) -> uint32 { return held ? held.take()->release() : 0; };
    counts.proxies = std::max(last(toController_), last(toComponent_));
    counts.controller = last(controller_);
    // The component's count is read after the processor reference went, since both refer to the
    // same object.
    counts.component = last(component_);
    counts.handler = last(handler_);
    return counts;
}

Vst3Plugin::~Vst3Plugin() { close(); }

// One effect made from a loaded module and driven as a DAW drives it: the
// processor (IComponent, IAudioProcessor) initialised with the host context,
// its controller made from the class id it names, given a component handler
// and connected to it through host proxies, the controller synchronised with
// the processor's state; then setup, activation, processing and, at the end,
// the teardown in the hosts' order with each object's last reference count.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/ConnectionProxy.h"
#include "tools/vst3host/Vst3Module.h"
#include "vst3/AudioProcessor.h"
#include "vst3/Component.h"
#include "vst3/EditController.h"
#include "vst3/IPtr.h"

// How the processor and the controller meet: through a host's proxies (as
// most hosts do), each other directly, or not at all.
enum class Connection { kThroughProxies, kDirect, kNone };

// What the objects answered to the last release of each: 0 when nothing
// else (the plug-in's own objects included) still held them.
struct Teardown {
    Steinberg::uint32 component = 0;
    Steinberg::uint32 controller = 0;
    Steinberg::uint32 proxies = 0;  // the larger of the two
    Steinberg::uint32 handler = 0;
};

class Vst3Plugin {
public:
    // Null with a reason when a step fails.
    static std::unique_ptr<Vst3Plugin> Create(const Vst3Module& module, std::string& error,
                                              Connection connection = Connection::kThroughProxies);
    // Tears down what close() has not.
    ~Vst3Plugin();
    Vst3Plugin(const Vst3Plugin&) = delete;
    Vst3Plugin& operator=(const Vst3Plugin&) = delete;

    // Processors made in this process through Create: each one is an instance
    // of the effect, which takes its noise seed from the module's count.
    static int made() { return made_.load(std::memory_order_relaxed); }

    Steinberg::Vst::IComponent* component() const { return component_.get(); }
    Steinberg::Vst::IAudioProcessor* processor() const { return processor_.get(); }
    Steinberg::Vst::IEditController* controller() const { return controller_.get(); }
    ComponentHandler& handler() const { return *handler_.get(); }
    // The ids of the messages the proxy passed from the processor to the controller.
    std::vector<std::string> messagesToController() const;

    // Stereo in and out, the sample size and setup, the main buses active.
    // False when the plug-in refuses a step.
    bool setup(double sampleRate, Steinberg::int32 maxBlock, Steinberg::int32 sampleSize = Steinberg::Vst::kSample32,
               Steinberg::int32 processMode = Steinberg::Vst::kRealtime);
    // setActive(true) then setProcessing(true), and the reverse.
    bool start();
    void stop();
    // setup() and start() together.
    bool begin(double sampleRate, Steinberg::int32 maxBlock, Steinberg::int32 sampleSize = Steinberg::Vst::kSample32,
               Steinberg::int32 processMode = Steinberg::Vst::kRealtime);

    // One block of stereo audio in the sample size set up; `outputs` may be
    // `inputs` (in place). The changes, when given, come with the block.
    template <class Sample>
    Steinberg::tresult process(Sample* const inputs[2], Sample* const outputs[2], Steinberg::int32 frames,
                               Steinberg::Vst::IParameterChanges* changes = nullptr,
                               Steinberg::Vst::IParameterChanges* outputChanges = nullptr);
    // The last block's output silence flags.
    Steinberg::uint64 outputSilenceFlags() const { return outputSilence_; }

    // The component's state through a fresh stream.
    std::vector<std::uint8_t> componentState();
    // A DAW's load: the component's setState, then, when it took them, the
    // controller's setComponentState with the same bytes. Streams deliver at
    // most `readLimit` bytes a read (0: all asked). Answers the component's result.
    Steinberg::tresult loadState(const std::vector<std::uint8_t>& bytes, std::int32_t readLimit = 0);

    // The hosts' teardown: processing and activation off, disconnection,
    // terminate, and the last release of each object.
    Teardown close();

private:
    Vst3Plugin() = default;
    bool connect(Connection connection, std::string& error);

    static std::atomic<int> made_;

    Steinberg::IPtr<Steinberg::Vst::IComponent> component_;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor_;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller_;
    Steinberg::IPtr<ComponentHandler> handler_;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentPoint_, controllerPoint_;
    // What each side was connected to: a proxy or the other side itself.
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentPeer_, controllerPeer_;
    Steinberg::IPtr<ConnectionProxy> toController_, toComponent_;
    Steinberg::Vst::ProcessSetup setup_{};
    bool active_ = false;
    bool processing_ = false;
    Steinberg::uint64 outputSilence_ = 0;
};

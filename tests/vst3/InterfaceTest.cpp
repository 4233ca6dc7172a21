// What the processor and the controller answer to queryInterface, every
// interface with its bases, and the processor's buses and arrangements.
#include <cstring>

#include "tests/vst3/Vst3Fixture.h"
#include "vst3/AudioProcessor.h"
#include "vst3/Component.h"
#include "vst3/EditController.h"
#include "vst3/Messages.h"
#include "vst3/PlugView.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Which of the two objects a Vst3Plugin holds a row is asked of.
enum class Side { kComponent, kController };

// One row of the table: ask the object on `side` for `iid`, and expect it either answered or
// refused with kNoInterface.
struct Answer {
    const char* name;
    Side side;
    const Uid& iid;
    bool answered;
};

// clang-format off
const Answer kAnswers[] = {
    {"FUnknown",                    Side::kComponent,  FUnknown::iid,                    true},
    {"IPluginBase",                 Side::kComponent,  IPluginBase::iid,                 true},
    {"IComponent",                  Side::kComponent,  IComponent::iid,                  true},
    {"IAudioProcessor",             Side::kComponent,  IAudioProcessor::iid,             true},
    {"IProcessContextRequirements", Side::kComponent,  IProcessContextRequirements::iid, true},
    {"IConnectionPoint",            Side::kComponent,  IConnectionPoint::iid,            true},
    {"IEditController",             Side::kComponent,  IEditController::iid,             false},
    {"IPlugView",                   Side::kComponent,  IPlugView::iid,                   false},
    {"FUnknown",                    Side::kController, FUnknown::iid,                    true},
    {"IPluginBase",                 Side::kController, IPluginBase::iid,                 true},
    {"IEditController",             Side::kController, IEditController::iid,             true},
    {"IConnectionPoint",            Side::kController, IConnectionPoint::iid,            true},
    {"IComponent",                  Side::kController, IComponent::iid,                  false},
    {"IAudioProcessor",             Side::kController, IAudioProcessor::iid,             false},
};
// clang-format on

class InterfaceTest : public Vst3Test {};

// Both objects come back as FUnknown through static_cast, which adjusts each pointer to that base
// within its object.
FUnknown* Object(const Vst3Plugin& plugin, Side side) {
    return side == Side::kComponent ? static_cast<FUnknown*>(plugin.component())
                                    : static_cast<FUnknown*>(plugin.controller());
}

// Returns the pointer the object gives for FUnknown::iid, the identity the test expects every
// interface of one object to share. The reference the query added is released at once; the pointer
// stays usable because the plug-in still holds the object.
FUnknown* Identity(FUnknown* object) {
    void* identity = nullptr;
    if (object->queryInterface(FUnknown::iid.bytes, &identity) != kResultOk) return nullptr;
    static_cast<FUnknown*>(identity)->release();
    return static_cast<FUnknown*>(identity);
}

}  // namespace

TEST_F(InterfaceTest, AnswersEachInterfaceWithItsBasesAndNothingElse) {
    // Each row asks the live component or controller. found is seeded with its own address, so a
    // refusal must actively set it to null.
    const auto plugin = Plugin();
    ASSERT_TRUE(plugin);
    for (const Answer& answer : kAnswers) {
        SCOPED_TRACE(::testing::Message()
                     << (answer.side == Side::kComponent ? "component " : "controller ") << answer.name);
        FUnknown* const object = Object(*plugin, answer.side);
        void* found = &found;
        const tresult result = object->queryInterface(answer.iid.bytes, &found);
        if (!answer.answered) {
            EXPECT_EQ(result, kNoInterface);
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_EQ(result, kResultOk);
        ASSERT_NE(found, nullptr);
        // Every interface leads back to the one identity, and holds a
        // reference of its own.
        auto* const unknown = static_cast<FUnknown*>(found);
        EXPECT_EQ(Identity(unknown), Identity(object));
        // The count after release stays above 0 because the plug-in still holds its own reference,
        // which shows the query added a reference of its own.
        EXPECT_GT(unknown->release(), 0u);
    }
    // Even for an interface the component has, a null output pointer is refused.
    EXPECT_NE(plugin->component()->queryInterface(IComponent::iid.bytes, nullptr), kResultOk);
}

TEST_F(InterfaceTest, SubobjectsAreTheInterfacesTheyClaim) {
    // Multiple inheritance: each answer must be cast to its own interface,
    // so a call through it reaches the method of that interface.
    const auto plugin = Plugin();
    ASSERT_TRUE(plugin);
    const auto processor = IPtr<IAudioProcessor>::query(plugin->component());
    ASSERT_TRUE(processor);
    // Calling through the queried pointer checks that it points at the IAudioProcessor subobject.
    // A wrongly cast pointer would reach another method in the same table slot.
    EXPECT_EQ(processor->getLatencySamples(), kLatency);
    const auto base = IPtr<IPluginBase>::query(plugin->component());
    // The queried pointer must equal the static_cast to that base, that is, the address adjusted
    // for IPluginBase within the object.
    EXPECT_EQ(base.get(), static_cast<IPluginBase*>(plugin->component()));
    const auto controllerBase = IPtr<IPluginBase>::query(plugin->controller());
    EXPECT_EQ(controllerBase.get(), static_cast<IPluginBase*>(plugin->controller()));
    const auto requirements = IPtr<IProcessContextRequirements>::query(plugin->component());
    ASSERT_TRUE(requirements);
    // The effect makes no sound from the transport, so it asks for none of it.
    EXPECT_EQ(requirements->getProcessContextRequirements(), 0u);
}

TEST_F(InterfaceTest, ComponentNamesTheControllerClass) {
    const auto plugin = Plugin();
    ASSERT_TRUE(plugin);
    TUID cid;
    // Zeroed first, so a call that writes nothing fails the match.
    std::memset(cid, 0, sizeof cid);
    ASSERT_EQ(plugin->component()->getControllerClassId(cid), kResultOk);
    EXPECT_TRUE(kControllerCid.matches(cid));
    EXPECT_NE(plugin->component()->getControllerClassId(nullptr), kResultOk);
}

TEST_F(InterfaceTest, HasOneStereoMainBusEachWayAndNoEventBus) {
    const auto plugin = Plugin();
    ASSERT_TRUE(plugin);
    IComponent& component = *plugin->component();
    // Each check runs for input and then output; SCOPED_TRACE names which direction failed.
    for (const BusDirection direction : {kInput, kOutput}) {
        SCOPED_TRACE(direction);
        EXPECT_EQ(component.getBusCount(kAudio, direction), 1);
        EXPECT_EQ(component.getBusCount(kEvent, direction), 0);
        BusInfo bus;
        // The 'x' fill catches fields left unwritten.
        std::memset(&bus, 'x', sizeof bus);
        ASSERT_EQ(component.getBusInfo(kAudio, direction, 0, bus), kResultOk);
        EXPECT_EQ(bus.mediaType, kAudio);
        EXPECT_EQ(bus.direction, direction);
        EXPECT_EQ(bus.channelCount, 2);
        EXPECT_EQ(bus.busType, kMain);
        EXPECT_EQ(bus.flags, BusInfo::kDefaultActive);
        EXPECT_FALSE(Narrow(bus.name).empty());
        // Kept below kString128Units so the name and its terminator fit in the array.
        EXPECT_LT(std::char_traits<char16_t>::length(bus.name), static_cast<std::size_t>(kString128Units));
        SpeakerArrangement arrangement = 0;
        ASSERT_EQ(plugin->processor()->getBusArrangement(direction, 0, arrangement), kResultOk);
        EXPECT_EQ(arrangement, SpeakerArr::kStereo);

        // Only index 0 exists, so -1 and 1 are refused, as are any event bus and any second
        // arrangement.
        for (const int32 index : {-1, 1}) EXPECT_NE(component.getBusInfo(kAudio, direction, index, bus), kResultOk);
        EXPECT_NE(component.getBusInfo(kEvent, direction, 0, bus), kResultOk);
        EXPECT_NE(plugin->processor()->getBusArrangement(direction, 1, arrangement), kResultOk);
    }
}

TEST_F(InterfaceTest, TakesStereoInAndOutAndRefusesEveryOtherArrangement) {
    constexpr SpeakerArrangement kStereo = SpeakerArr::kStereo, kMono = SpeakerArr::kMono;
    constexpr SpeakerArrangement kSurround = 0x3F;  // L R C LFE Ls Rs
    const struct {
        const char* what;
        std::vector<SpeakerArrangement> inputs, outputs;
        tresult result;
    } cases[] = {
        {"stereo", {kStereo}, {kStereo}, kResultTrue},
        {"mono", {kMono}, {kMono}, kResultFalse},
        {"mono in", {kMono}, {kStereo}, kResultFalse},
        {"mono out", {kStereo}, {kMono}, kResultFalse},
        {"surround", {kSurround}, {kSurround}, kResultFalse},
        {"empty", {SpeakerArr::kEmpty}, {SpeakerArr::kEmpty}, kResultFalse},
        {"no buses", {}, {}, kResultFalse},
        {"two inputs", {kStereo, kStereo}, {kStereo}, kResultFalse},
        {"no output", {kStereo}, {}, kResultFalse},
    };
    // One plug-in serves all cases, so each case starts from what the ones before it left. The
    // check after each call keeps that at stereo, the accepted case included.
    const auto plugin = Plugin();
    ASSERT_TRUE(plugin);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied because setBusArrangements takes non-const pointers. The counts come from the
        // vector sizes, so "no buses" passes 0 and 0.
        auto inputs = c.inputs, outputs = c.outputs;
        EXPECT_EQ(plugin->processor()->setBusArrangements(inputs.data(), static_cast<int32>(inputs.size()),
                                                          outputs.data(), static_cast<int32>(outputs.size())),
                  c.result);
        // A refused request leaves the buses as they were: stereo.
        for (const BusDirection direction : {kInput, kOutput}) {
            SpeakerArrangement arrangement = 0;
            EXPECT_EQ(plugin->processor()->getBusArrangement(direction, 0, arrangement), kResultOk);
            EXPECT_EQ(arrangement, kStereo);
        }
    }
    // Null arrays are refused even when the counts say one bus each.
    EXPECT_EQ(plugin->processor()->setBusArrangements(nullptr, 1, nullptr, 1), kResultFalse);
}

TEST_F(InterfaceTest, ProcessesBothSampleSizesOnly) {
    const auto plugin = Plugin();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->processor()->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(plugin->processor()->canProcessSampleSize(kSample64), kResultTrue);
    // -1, 2 and 64 all lie outside the defined sample sizes, and each gives kResultFalse.
    for (const int32 other : {-1, 2, 64}) EXPECT_EQ(plugin->processor()->canProcessSampleSize(other), kResultFalse);
}

TEST_F(InterfaceTest, TearsDownLeavingNoReferenceBehind) {
    // Repeats the whole life cycle for each way of connecting processor and controller: through
    // host proxies, directly, or not at all.
    for (const Connection connection : {Connection::kThroughProxies, Connection::kDirect, Connection::kNone}) {
        SCOPED_TRACE(static_cast<int>(connection));
        // The host context's message count is read before the plug-in is built, so the difference
        // is the messages made while it was created and connected.
        const int messagesBefore = Module().context().messagesMade();
        auto plugin = Plugin(connection);
        ASSERT_TRUE(plugin);
        // The processor tells the controller of its effect in a message the
        // host made, once it is connected.
        EXPECT_EQ(Module().context().messagesMade() - messagesBefore, connection == Connection::kNone ? 0 : 1);
        // begin(48000, 256) must succeed before process. One 256-frame block of zeros is then
        // processed in place, with the same arrays serving as input and output.
        ASSERT_TRUE(plugin->begin(48000, 256));
        std::vector<float> left(256), right(256);
        float* channels[] = {left.data(), right.data()};
        EXPECT_EQ(plugin->process(channels, channels, 256), kResultOk);
        if (connection == Connection::kThroughProxies) {
            // Checked only through proxies: the one message the controller has received by then
            // must be SpindrelEffect.
            EXPECT_EQ(plugin->messagesToController(), std::vector<std::string>{"SpindrelEffect"});
        }
        // close tears the plug-in down and reports the reference counts left on the component, the
        // controller, the proxies and the handler. Each must be 0.
        const Teardown counts = plugin->close();
        EXPECT_EQ(counts.component, 0u);
        EXPECT_EQ(counts.controller, 0u);
        EXPECT_EQ(counts.proxies, 0u);
        EXPECT_EQ(counts.handler, 0u);
    }
}

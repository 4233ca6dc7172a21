// Our interface declarations against the hosts' vtables: each method in the
// slot the hosts call. Both compilers here (g++ and mingw-w64's) encode a
// pointer to a virtual member as one more than its byte offset in the
// vtable, which gives the slot without making an object.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "vst3/AudioProcessor.h"
#include "vst3/Component.h"
#include "vst3/EditController.h"
#include "vst3/HostApplication.h"
#include "vst3/Messages.h"
#include "vst3/ParameterChanges.h"
#include "vst3/PlugView.h"
#include "vst3/PluginFactory.h"
#include "vst3/RunLoop.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Under the Itanium ABI a pointer to a virtual member is two words: the first holds the entry's
// byte offset in the vtable plus 1, the second a this-adjustment. E.g. on 64 bits, release at
// offset 16 is stored as 17, and (17 − 1) / 8 gives 2.
template <class Member>
std::ptrdiff_t SlotOf(Member member) {
    // Stops the build where member pointers are not two words, because the arithmetic would then
    // mean nothing.
    static_assert(sizeof member == 2 * sizeof(std::ptrdiff_t), "the Itanium member pointer");
    std::ptrdiff_t words[2];
    // memcpy reads the pointer's bytes without breaking the aliasing rules.
    std::memcpy(words, &member, sizeof words);
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// Slots count from 0 and include inherited methods: FUnknown's queryInterface, addRef and release
// fill 0..2, so a direct child's first method is slot 3, as with resizeView and onTimer.
TEST(InterfaceSlotsTest, EachMethodIsInTheHostsSlot) {
    struct Case {
        const char* method;
        std::ptrdiff_t slot;
        std::ptrdiff_t expected;
    };
    // A method missing or out of order in a declaration shifts every slot after it, so a late
    // method of an interface catches a fault earlier in it.
    const Case cases[] = {
        {"FUnknown::release", SlotOf(&FUnknown::release), 2},
        {"IPluginBase::terminate", SlotOf(&IPluginBase::terminate), 4},
        {"IPluginFactory::createInstance", SlotOf(&IPluginFactory::createInstance), 6},
        {"IPluginFactory2::getClassInfo2", SlotOf(&IPluginFactory2::getClassInfo2), 7},
        {"IPluginFactory3::setHostContext", SlotOf(&IPluginFactory3::setHostContext), 9},
        {"IBStream::tell", SlotOf(&IBStream::tell), 6},
        {"IComponent::getControllerClassId", SlotOf(&IComponent::getControllerClassId), 5},
        {"IComponent::setActive", SlotOf(&IComponent::setActive), 11},
        {"IComponent::getState", SlotOf(&IComponent::getState), 13},
        {"IAudioProcessor::setupProcessing", SlotOf(&IAudioProcessor::setupProcessing), 7},
        {"IAudioProcessor::process", SlotOf(&IAudioProcessor::process), 9},
        {"IAudioProcessor::getTailSamples", SlotOf(&IAudioProcessor::getTailSamples), 10},
        {"IProcessContextRequirements", SlotOf(&IProcessContextRequirements::getProcessContextRequirements), 3},
        {"IEditController::setComponentState", SlotOf(&IEditController::setComponentState), 5},
        {"IEditController::getParamStringByValue", SlotOf(&IEditController::getParamStringByValue), 10},
        {"IEditController::setParamNormalized", SlotOf(&IEditController::setParamNormalized), 15},
        {"IEditController::createView", SlotOf(&IEditController::createView), 17},
        {"IConnectionPoint::notify", SlotOf(&IConnectionPoint::notify), 5},
        {"IMessage::getAttributes", SlotOf(&IMessage::getAttributes), 5},
        {"IAttributeList::getBinary", SlotOf(&IAttributeList::getBinary), 10},
        {"IParameterChanges::addParameterData", SlotOf(&IParameterChanges::addParameterData), 5},
        {"IParamValueQueue::addPoint", SlotOf(&IParamValueQueue::addPoint), 6},
        {"IComponentHandler::restartComponent", SlotOf(&IComponentHandler::restartComponent), 6},
        {"IHostApplication::createInstance", SlotOf(&IHostApplication::createInstance), 4},
        {"IPlugView::getSize", SlotOf(&IPlugView::getSize), 9},
        {"IPlugView::checkSizeConstraint", SlotOf(&IPlugView::checkSizeConstraint), 14},
        {"IPlugFrame::resizeView", SlotOf(&IPlugFrame::resizeView), 3},
        {"IRunLoop::unregisterTimer", SlotOf(&Linux::IRunLoop::unregisterTimer), 6},
        {"ITimerHandler::onTimer", SlotOf(&Linux::ITimerHandler::onTimer), 3},
    };
    // The method's name is streamed so that a failure says which entry was wrong.
    for (const Case& c : cases) EXPECT_EQ(c.slot, c.expected) << c.method;
}

}  // namespace

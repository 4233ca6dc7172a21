/*
 * Answers the plug-in's requests to the host: getName copies the fixed name, and createInstance
 * makes a Message or an AttributeList when cid names that interface, counting only messages.
 */
#include "tools/vst3host/HostApplication.h"

#include <algorithm>
#include <iterator>

#include "tools/vst3host/Messages.h"
#include "vst3/IPtr.h"

using namespace Steinberg;

tresult HostApplication::getName(Vst::String128 name) {
    if (name == nullptr) return kInvalidArgument;
    // kName's array includes its terminating zero, so the copy ends the string.
    std::copy(std::begin(kName), std::end(kName), name);
    return kResultOk;
}

tresult HostApplication::createInstance(const TUID cid, const TUID iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    // The class is named by the interface's own id, as hosts do.
    IPtr<FUnknown> made;
    if (Vst::IMessage::iid.matches(cid)) {
        made = IPtr<FUnknown>::adopt(static_cast<Vst::IMessage*>(Message::Make()));
        messagesMade_.fetch_add(1, std::memory_order_relaxed);
    } else if (Vst::IAttributeList::iid.matches(cid)) {
        made = IPtr<FUnknown>::adopt(static_cast<Vst::IAttributeList*>(AttributeList::Make()));
    } else {
        return kNoInterface;
    }
    // made holds the only other reference and drops it on return; an unsupported iid leaves obj
    // null.
    return made->queryInterface(iid, obj);
}

/*
 * Forwards each message to the destination it was made with, after noting the message's id under a
 * lock. connect and disconnect refuse with kResultFalse. passedIds returns a copy of the ids noted
 * so far.
 */
#include "tools/vst3host/ConnectionProxy.h"

using namespace Steinberg;

ConnectionProxy* ConnectionProxy::Make(Vst::IConnectionPoint* destination) { return new ConnectionProxy(destination); }

ConnectionProxy::ConnectionProxy(Vst::IConnectionPoint* destination)
    : destination_(IPtr<Vst::IConnectionPoint>::share(destination)) {}

tresult ConnectionProxy::connect(Vst::IConnectionPoint*) { return kResultFalse; }

tresult ConnectionProxy::disconnect(Vst::IConnectionPoint*) { return kResultFalse; }

tresult ConnectionProxy::notify(Vst::IMessage* message) {
    if (message == nullptr) return kInvalidArgument;
    {
        const std::lock_guard<std::mutex> lock(passedLock_);
        const FIDString id = message->getMessageID();
        // A message without an id is recorded as an empty string.
        passed_.emplace_back(id ? id : "");
    }
    return destination_->notify(message);
}

std::vector<std::string> ConnectionProxy::passedIds() const {
    const std::lock_guard<std::mutex> lock(passedLock_);
    return passed_;
}

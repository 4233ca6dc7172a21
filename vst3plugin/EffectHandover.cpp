/*
 * Hands the processor's running effect to the controller in a host-relayed message that carries
 * two integers: the effect's address and the address of this module's token. RegisterEffect
 * records weak references under a mutex. ReceiveEffect accepts a message only when the token
 * matches and the address is a registered effect still alive, and then returns shared ownership of
 * it. An effect must be registered before its message is received, or ReceiveEffect returns null.
 */
#include "vst3plugin/EffectHandover.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "vst3/HostApplication.h"
#include "vst3/IPtr.h"
#include "vst3plugin/Identifiers.h"

namespace {

using Steinberg::IPtr;
using Steinberg::kResultOk;
using Steinberg::Vst::IAttributeList;
using Steinberg::Vst::IHostApplication;
using Steinberg::Vst::IMessage;

// Its address is the module's signature: another module's token lives elsewhere.
const char kModuleToken = 0;

// Addresses travel as 64-bit integers because message attributes carry int64 values.
std::int64_t AddressOf(const void* pointer) {
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Weak references mean the registry never keeps an effect alive.
struct Registry {
    std::mutex lock;
    std::vector<std::weak_ptr<HostedEffect>> effects;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterEffect(const std::shared_ptr<HostedEffect>& effect) {
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    auto& effects = registry.effects;
    // Expired entries are pruned on each registration, so the list holds only effects that were
    // still alive at the latest one.
    effects.erase(std::remove_if(effects.begin(), effects.end(), [](const auto& e) { return e.expired(); }),
                  effects.end());
    effects.push_back(effect);
}

bool SendEffect(Steinberg::FUnknown* hostContext, Steinberg::Vst::IConnectionPoint* peer, const HostedEffect& effect) {
    const auto host = IPtr<IHostApplication>::query(hostContext);
    if (!host || peer == nullptr) return false;
    void* made = nullptr;
    if (host->createInstance(IMessage::iid.bytes, IMessage::iid.bytes, &made) != kResultOk || made == nullptr)
        return false;
    // adopt takes over the reference createInstance gave, and the message is released when this
    // scope ends after notify.
    const auto message = IPtr<IMessage>::adopt(static_cast<IMessage*>(made));
    message->setMessageID(vst3ids::kEffectMessageId);
    IAttributeList* const attributes = message->getAttributes();
    if (attributes == nullptr) return false;
    attributes->setInt(vst3ids::kEffectAttribute, AddressOf(&effect));
    attributes->setInt(vst3ids::kModuleAttribute, AddressOf(&kModuleToken));
    return peer->notify(message.get()) == kResultOk;
}

std::shared_ptr<HostedEffect> ReceiveEffect(IMessage* message) {
    if (message == nullptr) return nullptr;
    const char* const id = message->getMessageID();
    if (id == nullptr || std::strcmp(id, vst3ids::kEffectMessageId) != 0) return nullptr;
    IAttributeList* const attributes = message->getAttributes();
    std::int64_t address = 0;
    std::int64_t module = 0;
    if (attributes == nullptr || attributes->getInt(vst3ids::kEffectAttribute, address) != kResultOk ||
        attributes->getInt(vst3ids::kModuleAttribute, module) != kResultOk || module != AddressOf(&kModuleToken))
        return nullptr;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.lock);
    for (const auto& registered : registry.effects) {
        std::shared_ptr<HostedEffect> effect = registered.lock();
        // lock gives null for a released effect, so only a live effect at that address is
        // returned.
        if (effect && AddressOf(effect.get()) == address) return effect;
    }
    return nullptr;
}

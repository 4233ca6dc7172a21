/*
 * Builds one effect and its wrapper for a host. The wrapper takes ownership of the effect, and the
 * effect gets a back-pointer to it.
 */
#include "shell/PluginInstance.h"

#include <memory>

#include "effect/TMorvaEffect.h"
#include "shell/EffectCallbacks.h"
#include "shell/VUvAZ.h"

AEffect* CreatePluginInstance(audioMasterCallback audioMaster) {
    if (!audioMaster) return nullptr;
    auto effect = std::make_unique<TMorvaEffect>();
    const TVeSTCallbacks callbacks = MakeEffectCallbacks();
    // On a 0 answer the unique_ptr deletes the effect, and no wrapper has been made yet.
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    const auto parameters = static_cast<VstInt32>(effect->sliderTable.size());
    TMorvaEffect* object = effect.get();
    auto* wrapper = new VUvAZ(effect.release(), callbacks, audioMaster, 1, parameters);
    object->wrapper = wrapper;
    return wrapper->getAeffect();
}

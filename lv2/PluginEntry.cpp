// The LV2 entry points of the one binary: lv2_descriptor for the plug-in,
// lv2ui_descriptor for its UI. Both live in the same module, so the UI's
// instance access reaches the instance's own editor and code.
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>

#include <cstring>
#include <new>

#include "lv2/Identifiers.h"
#include "lv2/Lv2Plugin.h"
#include "lv2/Lv2Ui.h"

namespace {

// Each handle is the pointer released from a unique_ptr in Instantiate or InstantiateUi.
Lv2Plugin& PluginOf(LV2_Handle handle) { return *static_cast<Lv2Plugin*>(handle); }
Lv2Ui& UiOf(LV2UI_Handle handle) { return *static_cast<Lv2Ui*>(handle); }

LV2_Handle Instantiate(const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features) {
    try {
        // release passes ownership to the host, and Cleanup takes it back. A null from Create
        // reports the failure.
        return Lv2Plugin::Create(sampleRate, features).release();
    } catch (const std::bad_alloc&) {
        return nullptr;  // nothing may unwind into a C host
    }
}

void ConnectPort(LV2_Handle handle, std::uint32_t port, void* data) { PluginOf(handle).connectPort(port, data); }
void Activate(LV2_Handle handle) { PluginOf(handle).activate(); }
void Run(LV2_Handle handle, std::uint32_t frames) { PluginOf(handle).run(frames); }
void Deactivate(LV2_Handle handle) { PluginOf(handle).deactivate(); }
void Cleanup(LV2_Handle handle) { delete static_cast<Lv2Plugin*>(handle); }

// The flags and features arguments are not used.
LV2_State_Status Save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, std::uint32_t,
                      const LV2_Feature* const*) {
    return PluginOf(handle).save(store, state);
}

LV2_State_Status Restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, std::uint32_t,
                         const LV2_Feature* const*) {
    return PluginOf(handle).restore(retrieve, state);
}

// Only the state interface is offered. A null URI or any other URI gives null.
const void* ExtensionData(const char* uri) {
    // This is static, so the pointer handed out stays valid after the call returns.
    static const LV2_State_Interface state = {Save, Restore};
    return uri && std::strcmp(uri, LV2_STATE__interface) == 0 ? &state : nullptr;
}

// The fields are in LV2_Descriptor order: URI, instantiate, connect_port, activate, run,
// deactivate, cleanup, extension_data.
const LV2_Descriptor kPlugin = {lv2ids::kPluginUri, Instantiate, ConnectPort,  Activate, Run,
                                Deactivate,         Cleanup,     ExtensionData};

LV2UI_Handle InstantiateUi(const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                           LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
    try {
        // This is the same hand-off as the plug-in's: CleanupUi deletes what is released here.
        return Lv2Ui::Create(pluginUri, write, controller, widget, features).release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CleanupUi(LV2UI_Handle handle) { delete static_cast<Lv2Ui*>(handle); }

void PortEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t bytes, std::uint32_t format, const void* buffer) {
    UiOf(handle).portEvent(port, bytes, format, buffer);
}

// A result of 0 tells the host the UI stays open.
int Idle(LV2UI_Handle handle) { return UiOf(handle).idle(); }

const void* UiExtensionData(const char* uri) {
    // The host reaches idle only through this interface, because LV2UI_Descriptor has no idle slot
    // of its own.
    static const LV2UI_Idle_Interface idle = {Idle};
    return uri && std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idle : nullptr;
}

// The fields are URI, instantiate, cleanup, port_event and extension_data.
const LV2UI_Descriptor kUi = {lv2ids::kUiUri, InstantiateUi, CleanupUi, PortEvent, UiExtensionData};

}  // namespace

// There is one plug-in, at index 0. The null returned for index 1 ends a host's enumeration.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) { return index == 0 ? &kPlugin : nullptr; }

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) { return index == 0 ? &kUi : nullptr; }

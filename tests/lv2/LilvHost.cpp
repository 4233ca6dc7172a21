/*
 * A test host over lilv. UridTable hands out URIDs and answers the plug-in's map and unmap calls
 * from the same store. LilvHost loads the built bundle, finds the plug-in by kPluginUri and builds
 * a null-terminated feature list: map, unmap, and an options list announcing maxBlock_ as the
 * maximum block length. Lv2Instance instantiates with those features, gives each control port a
 * float in controls_ and connects the audio buffers anew on each run. State flows either through
 * lilv's state API, with PortValue and SetPortValue serving the ports, or straight through the
 * plug-in's state interface as Property records; both lean on the host, which must outlive its
 * instances.
 */
#include "tests/lv2/LilvHost.h"

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <dlfcn.h>

#include <cstring>

// Counts only instantiations that returned an instance; made() reads it.
int Lv2Instance::made_ = 0;

namespace {

// lilv unloads a plug-in's binary with its last instance, and a binary loaded
// again counts its instances from 0 again; made() counts for the process, so
// the binary stays loaded from the first instance on.
void KeepBinaryLoaded(const LilvPlugin* plugin) {
    // The static is set once, on the first call, from the first plug-in passed. Later calls reuse
    // that handle, and nothing here closes it, so the binary's load count stays above zero.
    static void* const binary = [plugin] {
        char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_library_uri(plugin)), nullptr);
        void* loaded = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        lilv_free(path);
        return loaded;
    }();
    // Runs on every call, so a failed dlopen fails every test that makes an instance.
    EXPECT_TRUE(binary) << dlerror();
}

}  // namespace

// Both callback structs carry `this` as handle, so they stay valid only while this table lives at
// this address.
UridTable::UridTable() : map_{this, &UridTable::Map}, unmap_{this, &UridTable::Unmap} {}

// The same lookup the plug-in reaches through map(), so test-side URIDs equal the plug-in's.
LV2_URID UridTable::id(const char* uri) { return Map(this, uri); }

// Linear search over the URIs seen so far; URIDs are index + 1, so 0 is never handed out. For
// example, the first URI mapped gets 1, the second 2, and the first again returns 1. Each string
// sits behind a unique_ptr, so the c_str pointers Unmap gives out stay put when the vector grows.
LV2_URID UridTable::Map(LV2_URID_Map_Handle handle, const char* uri) {
    auto& table = *static_cast<UridTable*>(handle);
    for (std::size_t i = 0; i < table.uris_.size(); ++i)
        if (*table.uris_[i] == uri) return static_cast<LV2_URID>(i + 1);
    table.uris_.push_back(std::make_unique<std::string>(uri));
    return static_cast<LV2_URID>(table.uris_.size());
}

// Null for 0 or for any URID not yet handed out.
const char* UridTable::Unmap(LV2_URID_Unmap_Handle handle, LV2_URID urid) {
    auto& table = *static_cast<UridTable*>(handle);
    return urid >= 1 && urid <= table.uris_.size() ? table.uris_[urid - 1]->c_str() : nullptr;
}

// Only this bundle is loaded. plugin_ stays null when it holds no plug-in with kPluginUri, and
// SetUp in the host tests checks for that.
LilvHost::LilvHost() : world_(lilv_world_new()) {
    LilvNode* bundle = lilv_new_file_uri(world_, nullptr, SPINDREL_LV2_BUNDLE);
    lilv_world_load_bundle(world_, bundle);
    lilv_node_free(bundle);
    plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), node(kPluginUri));

    // The option points at maxBlock_, so the plug-in reads this host's own member: a 32-bit int
    // typed atom Int.
    const LV2_URID intType = urids_.id(LV2_ATOM__Int);
    options_ = {
        {LV2_OPTIONS_INSTANCE, 0, urids_.id(LV2_BUF_SIZE__maxBlockLength), sizeof maxBlock_, intType, &maxBlock_},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    // Each feature points into this object's members, so the list in features_ is valid only as
    // long as the host.
    mapFeature_ = {LV2_URID__map, urids_.map()};
    unmapFeature_ = {LV2_URID__unmap, urids_.unmap()};
    optionsFeature_ = {LV2_OPTIONS__options, options_.data()};
    // The final null ends the list, as LV2 requires.
    features_ = {&mapFeature_, &unmapFeature_, &optionsFeature_, nullptr};
}

// Nodes made by node() are freed before the world they belong to.
LilvHost::~LilvHost() {
    for (LilvNode* n : nodes_) lilv_node_free(n);
    lilv_world_free(world_);
}

// Every call makes a new node, even for a URI asked for before; all of them live until the host is
// destroyed.
const LilvNode* LilvHost::node(const char* uri) {
    nodes_.push_back(lilv_new_uri(world_, uri));
    return nodes_.back();
}

// When the symbol is missing, the expectation fails but 0 is still returned, so callers get an
// index to continue with.
std::uint32_t LilvHost::port(const char* symbol) {
    LilvNode* name = lilv_new_string(world_, symbol);
    const LilvPort* found = plugin_ ? lilv_plugin_get_port_by_symbol(plugin_, name) : nullptr;
    lilv_node_free(name);
    EXPECT_TRUE(found) << "no port " << symbol;
    return found ? lilv_port_get_index(plugin_, found) : 0;
}

// Order matters. The binary is pinned before instantiating, made_ counts only successful
// instantiations, and ports are wired only when an instance exists. Otherwise get() stays null and
// the instance holds nothing.
Lv2Instance::Lv2Instance(LilvHost& host, double sampleRate) : host_(host) {
    const LilvPlugin* plugin = host.plugin();
    if (!plugin) return;
    KeepBinaryLoaded(plugin);
    instance_ = lilv_plugin_instantiate(plugin, sampleRate, host.features());
    if (!instance_) return;
    ++made_;
    const char* const audioSymbols[] = {"in_left", "in_right", "out_left", "out_right"};
    // Only the indices are stored here; runInPlace connects the buffers on each run.
    for (int i = 0; i < 4; ++i) audioPorts_[i] = host.port(audioSymbols[i]);
    const LilvNode* controlPort = host.node(LV2_CORE__ControlPort);
    // Every control port, input or output (latency included), gets a float seeded with its
    // default, or -1 when it has none. Nodes of a std::map don't move when others are inserted, so
    // each connected address stays valid.
    for (std::uint32_t i = 0; i < lilv_plugin_get_num_ports(plugin); ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        if (!lilv_port_is_a(plugin, port, controlPort)) continue;
        LilvNode* defaultValue = nullptr;
        lilv_port_get_range(plugin, port, &defaultValue, nullptr, nullptr);
        const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
        controls_[symbol] = defaultValue ? lilv_node_as_float(defaultValue) : -1.0f;
        lilv_node_free(defaultValue);
        lilv_instance_connect_port(instance_, i, &controls_[symbol]);
    }
}

// An instance that failed to instantiate has nothing to free.
Lv2Instance::~Lv2Instance() {
    if (instance_) lilv_instance_free(instance_);
}

// Both output ports get the input buffers, so the plug-in writes over its input. All four ports
// are reconnected on every call, so the buffers, even null ones, may change between runs.
void Lv2Instance::runInPlace(float* left, float* right, std::uint32_t frames) {
    float* const buffers[] = {left, right, left, right};
    for (int i = 0; i < 4; ++i) lilv_instance_connect_port(instance_, audioPorts_[i], buffers[i]);
    lilv_instance_run(instance_, frames);
}

// Called by lilv for each port while saving. Every known control is reported as one float typed
// atom Float; an unknown symbol returns null and is left out of the state.
const void* Lv2Instance::PortValue(const char* symbol, void* self, std::uint32_t* size, std::uint32_t* type) {
    auto& instance = *static_cast<Lv2Instance*>(self);
    const auto found = instance.controls_.find(symbol);
    if (found == instance.controls_.end()) return nullptr;
    *size = sizeof(float);
    *type = instance.host_.urids().id(LV2_ATOM__Float);
    return &found->second;
}

// Writes only when the symbol is known and the value is exactly one float typed atom Float;
// anything else leaves the buffer as it was.
void Lv2Instance::SetPortValue(const char* symbol, void* self, const void* value, std::uint32_t size,
                               std::uint32_t type) {
    auto& instance = *static_cast<Lv2Instance*>(self);
    const auto found = instance.controls_.find(symbol);
    if (found == instance.controls_.end() || size != sizeof(float) ||
        type != instance.host_.urids().id(LV2_ATOM__Float))
        return;
    std::memcpy(&found->second, value, sizeof(float));
}

// Port values come from PortValue with this instance as its handle; the plug-in's own properties
// are saved with the POD flag and the host's features.
LilvState* Lv2Instance::saveState() {
    return lilv_state_new_from_instance(host_.plugin(), instance_, host_.urids().map(), nullptr, nullptr, nullptr,
                                        nullptr, &Lv2Instance::PortValue, this, LV2_STATE_IS_POD, host_.features());
}

// Port values go through SetPortValue into controls_ and take effect on the next run; the
// plug-in's properties go through its restore with the host's features.
void Lv2Instance::restoreState(const LilvState* state) {
    lilv_state_restore(state, instance_, &Lv2Instance::SetPortValue, this, 0, host_.features());
}

// Null when the plug-in offers no state interface.
const LV2_State_Interface* Lv2Instance::stateInterface() const {
    return static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
}

// Calls the plug-in's save directly. The store lambda copies each value's bytes into a Property,
// so the result no longer depends on the plug-in's buffers. It returns empty when there is no
// interface.
std::vector<Lv2Instance::Property> Lv2Instance::saveProperties() const {
    std::vector<Property> properties;
    const LV2_State_Interface* state = stateInterface();
    if (!state) return properties;
    auto store = [](LV2_State_Handle handle, std::uint32_t key, const void* value, std::size_t size, std::uint32_t type,
                    std::uint32_t flags) {
        const auto* bytes = static_cast<const std::uint8_t*>(value);
        static_cast<std::vector<Property>*>(handle)->push_back({key, type, flags, {bytes, bytes + size}});
        return LV2_STATE_SUCCESS;
    };
    const LV2_State_Status status =
        state->save(lilv_instance_get_handle(instance_), store, &properties, LV2_STATE_IS_POD, host_.features());
    EXPECT_EQ(status, LV2_STATE_SUCCESS);
    return properties;
}

// The retrieve lambda returns the first property with the asked key, pointing into the caller's
// vector, which must outlive the call. A null return tells the plug-in the key is absent. The
// const_cast is needed only because the handle is a plain void pointer; the lambda only reads.
// Without an interface, the call returns ERR_UNKNOWN.
LV2_State_Status Lv2Instance::restoreProperties(const std::vector<Property>& properties) const {
    const LV2_State_Interface* state = stateInterface();
    if (!state) return LV2_STATE_ERR_UNKNOWN;
    auto retrieve = [](LV2_State_Handle handle, std::uint32_t key, std::size_t* size, std::uint32_t* type,
                       std::uint32_t* flags) -> const void* {
        for (const Property& property : *static_cast<const std::vector<Property>*>(handle)) {
            if (property.key != key) continue;
            *size = property.value.size();
            *type = property.type;
            *flags = property.flags;
            return property.value.data();
        }
        return nullptr;
    };
    return state->restore(lilv_instance_get_handle(instance_), retrieve,
                          const_cast<std::vector<Property>*>(&properties), 0, host_.features());
}

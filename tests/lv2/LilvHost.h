// A small LV2 host over Debian's lilv, the library most Linux hosts build on:
// it finds the built bundle, makes instances with the features a DAW passes
// (URID map and unmap, the block-length options), connects every port to a
// buffer of its own, runs blocks and saves and restores state.
#pragma once

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

constexpr char kPluginUri[] = "urn:qovantrix:spindrel";

// The URIs a host maps to numbers; one table per host.
class UridTable {
public:
    UridTable();
    LV2_URID_Map* map() { return &map_; }
    LV2_URID_Unmap* unmap() { return &unmap_; }
    LV2_URID id(const char* uri);

private:
    static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri);
    static const char* Unmap(LV2_URID_Unmap_Handle handle, LV2_URID urid);

    std::vector<std::unique_ptr<std::string>> uris_;  // URID n is uris_[n - 1]
    LV2_URID_Map map_;
    LV2_URID_Unmap unmap_;
};

class LilvHost {
public:
    static constexpr std::int32_t kMaxBlock = 4096;

    // Loads the built bundle alone, as a host that found it on its LV2_PATH.
    LilvHost();
    ~LilvHost();
    LilvHost(const LilvHost&) = delete;
    LilvHost& operator=(const LilvHost&) = delete;

    LilvWorld* world() const { return world_; }
    // Null when the bundle holds no plug-in of ours.
    const LilvPlugin* plugin() const { return plugin_; }
    UridTable& urids() { return urids_; }
    const LV2_Feature* const* features() const { return features_.data(); }
    // A node for `uri`, freed with the host.
    const LilvNode* node(const char* uri);
    // The index of the port with that symbol; fails the test when there is none.
    std::uint32_t port(const char* symbol);

private:
    LilvWorld* world_;
    const LilvPlugin* plugin_ = nullptr;
    UridTable urids_;
    std::int32_t maxBlock_ = kMaxBlock;
    std::vector<LV2_Options_Option> options_;
    LV2_Feature mapFeature_{}, unmapFeature_{}, optionsFeature_{};
    std::vector<const LV2_Feature*> features_;
    std::vector<LilvNode*> nodes_;
};

// One instance with a buffer for every control port, set to the port's
// default, and the latency port connected to a value the test can read.
class Lv2Instance {
public:
    Lv2Instance(LilvHost& host, double sampleRate);
    ~Lv2Instance();
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    // Null when the plug-in made no instance.
    LilvInstance* get() const { return instance_; }
    // The buffer of the control port with that symbol (the latency included).
    float& control(const std::string& symbol) { return controls_.at(symbol); }

    void activate() { lilv_instance_activate(instance_); }
    void deactivate() { lilv_instance_deactivate(instance_); }
    // Runs one block in place: the outputs are the inputs' buffers.
    void runInPlace(float* left, float* right, std::uint32_t frames);

    // A state as a host saves it for a project: port values and the plug-in's own.
    LilvState* saveState();
    void restoreState(const LilvState* state);
    // The plug-in's state interface called directly, as the property it
    // stores and the one it reads back.
    struct Property {
        LV2_URID key = 0;
        LV2_URID type = 0;
        std::uint32_t flags = 0;
        std::vector<std::uint8_t> value;
    };
    std::vector<Property> saveProperties() const;
    LV2_State_Status restoreProperties(const std::vector<Property>& properties) const;

    // How many instances this process has made so far, of the plug-in: its
    // binary stays loaded from the first, so the binary counts them too.
    static int made() { return made_; }

private:
    static const void* PortValue(const char* symbol, void* self, std::uint32_t* size, std::uint32_t* type);
    static void SetPortValue(const char* symbol, void* self, const void* value, std::uint32_t size, std::uint32_t type);
    const LV2_State_Interface* stateInterface() const;

    LilvHost& host_;
    LilvInstance* instance_ = nullptr;
    std::uint32_t audioPorts_[4] = {};  // in left, in right, out left, out right
    std::map<std::string, float> controls_;
    static int made_;
};

// The LV2 ports: one table for the processing side, the UI and the generated
// description, so the three always agree on indices and symbols. Only what
// is LV2's own lives here; each control's name, range and default come from
// the effect's slider table through the host parameter it stands for.
#pragma once

#include <array>
#include <cstdint>

namespace lv2ports {

// Port indices. Symbols are saved in projects and presets: never rename one.
enum Port : std::uint32_t {
    kInLeft,
    kInRight,
    kOutLeft,
    kOutRight,
    kRpm,
    kLink,
    kDepth,
    kNoise,
    kGate,
    kLatency,
    kPortCount
};

struct AudioPort {
    Port index;
    bool input;
    const char* symbol;
    const char* name;
};

// How a host should present a control.
enum class ControlKind { Enumeration, Toggle, Number };

struct ScalePoint {
    float value;
    const char* label;
};

struct ControlPort {
    Port index;
    const char* symbol;
    std::int32_t parameter;  // the VST 2.4 parameter index
    ControlKind kind;
};

constexpr std::array<AudioPort, 4> kAudioPorts = {{
    {kInLeft, true, "in_left", "In Left"},
    {kInRight, true, "in_right", "In Right"},
    {kOutLeft, false, "out_left", "Out Left"},
    {kOutRight, false, "out_right", "Out Right"},
}};

constexpr std::array<ControlPort, 5> kControlPorts = {{
    {kRpm, "rpm", 0, ControlKind::Enumeration},
    {kLink, "link", 1, ControlKind::Toggle},
    {kDepth, "depth", 2, ControlKind::Number},
    {kNoise, "noise", 3, ControlKind::Number},
    {kGate, "gate", 4, ControlKind::Toggle},
}};

// The speed's two values, labelled as the record label says them.
constexpr std::array<ScalePoint, 2> kRpmChoices = {{{0.0f, "33 1/3"}, {1.0f, "45"}}};

constexpr const char* kLatencySymbol = "latency";
constexpr const char* kLatencyName = "Latency";

// Every index below kPortCount names exactly one port.
constexpr bool EachPortOnce() {
    for (std::uint32_t index = 0; index < kPortCount; ++index) {
        int owners = index == kLatency ? 1 : 0;
        for (const AudioPort& port : kAudioPorts) owners += port.index == index ? 1 : 0;
        for (const ControlPort& port : kControlPorts) owners += port.index == index ? 1 : 0;
        if (owners != 1) return false;
    }
    return true;
}
static_assert(EachPortOnce(), "the port table leaves an index out or gives one twice");

// The control at `port`; null for the other ports.
constexpr const ControlPort* ControlAt(std::uint32_t port) {
    for (const ControlPort& control : kControlPorts)
        if (control.index == port) return &control;
    return nullptr;
}

}  // namespace lv2ports

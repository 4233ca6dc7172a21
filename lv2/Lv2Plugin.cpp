#include "lv2/Lv2Plugin.h"

#include <lv2/atom/atom.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "lv2/Features.h"
#include "lv2/Identifiers.h"

namespace {

// VST 2.4 calls count frames and bytes in signed 32-bit numbers.
constexpr std::uint32_t kLargestVstCount = std::numeric_limits<std::int32_t>::max();

float* Advanced(float* buffer, std::uint32_t frames) { return buffer ? buffer + frames : nullptr; }

}  // namespace

std::unique_ptr<Lv2Plugin> Lv2Plugin::Create(double sampleRate, const LV2_Feature* const* features) {
    auto* map = static_cast<LV2_URID_Map*>(FeatureData(features, LV2_URID__map));
    auto effect = HostedEffect::Create(static_cast<float>(sampleRate), MaxBlockLength(features, map));
    if (!effect) return nullptr;
    return std::unique_ptr<Lv2Plugin>(new Lv2Plugin(std::move(effect), map));
}

Lv2Plugin::Lv2Plugin(std::unique_ptr<HostedEffect> effect, LV2_URID_Map* map)
    : effect_(std::move(effect)), latency_(effect_->latency()) {
    for (std::atomic<float>& value : applied_) value.store(std::nanf(""), std::memory_order_relaxed);
    if (map) {
        chunkKey_ = map->map(map->handle, lv2ids::kStateChunkUri);
        chunkType_ = map->map(map->handle, LV2_ATOM__Chunk);
    }
}

void Lv2Plugin::connectPort(std::uint32_t port, void* data) {
    if (port >= ports_.size()) return;
    ports_[port] = static_cast<float*>(data);
    // Hosts read the latency before the first run.
    if (port == lv2ports::kLatency) reportLatency();
}

void Lv2Plugin::reportLatency() const {
    if (float* latency = ports_[lv2ports::kLatency]) *latency = static_cast<float>(latency_);
}

void Lv2Plugin::takeControls() {
    for (std::size_t i = 0; i < lv2ports::kControlPorts.size(); ++i) {
        const lv2ports::ControlPort& control = lv2ports::kControlPorts[i];
        const float* port = ports_[control.index];
        if (!port) continue;
        const float value = *port;
        // A NaN never compares equal: it is offered again each run, and the
        // parameter mapping refuses it each time.
        if (value == applied_[i].load(std::memory_order_relaxed)) continue;
        // Stored first, so a UI that sees the effect take the value knows
        // the port brought it.
        applied_[i].store(value, std::memory_order_relaxed);
        effect_->setParameterValue(control.parameter, value);
    }
}

void Lv2Plugin::run(std::uint32_t frames) {
    reportLatency();
    takeControls();
    // A zero-frame run still makes one call: the effect takes new slider
    // values at the start of every block.
    std::uint32_t done = 0;
    do {
        const std::uint32_t part = std::min(frames - done, kLargestVstCount);
        float* inputs[] = {Advanced(ports_[lv2ports::kInLeft], done), Advanced(ports_[lv2ports::kInRight], done)};
        float* outputs[] = {Advanced(ports_[lv2ports::kOutLeft], done), Advanced(ports_[lv2ports::kOutRight], done)};
        effect_->process(inputs, outputs, static_cast<std::int32_t>(part));
        done += part;
    } while (done < frames);
}

LV2_State_Status Lv2Plugin::save(LV2_State_Store_Function store, LV2_State_Handle handle) {
    if (!chunkKey_) return LV2_STATE_ERR_NO_FEATURE;
    const std::lock_guard<std::mutex> turn(saveTurn_);
    const void* chunk = nullptr;
    const std::uint32_t bytes = effect_->saveState(&chunk);
    if (bytes == 0) return LV2_STATE_ERR_UNKNOWN;
    // Little-endian floats on every machine: the bytes mean the same anywhere.
    return store(handle, chunkKey_, chunk, bytes, chunkType_, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Lv2Plugin::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
    if (!chunkKey_) return LV2_STATE_ERR_NO_FEATURE;
    std::size_t bytes = 0;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    const void* chunk = retrieve(handle, chunkKey_, &bytes, &type, &flags);
    // A state of port values alone (a preset made by hand) leaves the
    // sliders to the ports.
    if (!chunk) return LV2_STATE_SUCCESS;
    if (type != chunkType_ || bytes > kLargestVstCount) return LV2_STATE_ERR_BAD_TYPE;
    effect_->restoreState(chunk, static_cast<std::uint32_t>(bytes));
    return LV2_STATE_SUCCESS;
}

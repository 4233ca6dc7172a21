// The built VST 3 bundle, loaded once per test program as a DAW loads it,
// beside the VST 2.4 binary of the same effect: the reference the VST 3
// plug-in must describe itself, sound and save like.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/host/HostedPlugin.h"
#include "tools/vst3host/Vst3Module.h"
#include "tools/vst3host/Vst3Plugin.h"
#include "vst3/Uid.h"

// The class ids saved projects refer to.
constexpr Steinberg::Uid kProcessorCid = Steinberg::makeUid(0x8E81135F, 0xE98FE179, 0x4DC51083, 0x23993D58);
constexpr Steinberg::Uid kControllerCid = Steinberg::makeUid(0xCAEA9B2C, 0xBC0D690A, 0xACA047A8, 0x0DBBAA56);

// The parameter ids: the sliders' numbers, and the bypass.
namespace ParamIds {
constexpr Steinberg::Vst::ParamID kSpeed = 1;
constexpr Steinberg::Vst::ParamID kFlutterLink = 2;
constexpr Steinberg::Vst::ParamID kFlutterDepth = 4;
constexpr Steinberg::Vst::ParamID kNoiseVolume = 14;
constexpr Steinberg::Vst::ParamID kGate = 15;
constexpr Steinberg::Vst::ParamID kBypass = 100;
}  // namespace ParamIds

constexpr std::uint32_t kLatency = 401;
constexpr std::size_t kChunkBytes = 260;

// Null (with the test failed) when the bundle doesn't load.
Vst3Module* BuiltModule();

// UTF-16 text as the 8-bit text the VST 2.4 plug-in gives; every text here is ASCII.
std::string Narrow(const char16_t* text);
std::u16string Widen(const std::string& text);

class Vst3Test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(BuiltModule(), nullptr); }

    static Vst3Module& Module() { return *BuiltModule(); }
    // A new effect, processor and controller connected; fails the test when
    // it can't be made.
    static std::unique_ptr<Vst3Plugin> Plugin(Connection connection = Connection::kThroughProxies);
    // A started instance of the VST 2.4 binary (open, rate, block size,
    // resume), or null with the test failed.
    static std::unique_ptr<HostedPlugin> VstTwin(float sampleRate, std::int32_t maxBlock);
    // Each binary gives its k-th instance in a process the k-th noise seed:
    // instances compared for sound must be the same k-th of their binaries.
    // Makes and drops instances of whichever binary is behind.
    static void AlignNoiseSeeds();
};

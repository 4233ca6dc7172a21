// The LV2 plug-in as a Linux host sees it through lilv: its description
// beside the VST 2.4 parameters, the latency, the sound beside the VST 2.4
// binary's at several rates and any block sizes, and its state.
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/ui/ui.h>
#include <lv2/units/units.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "tests/lv2/LilvHost.h"
#include "tests/lv2/VstTwin.h"

namespace {

// The key the plug-in saves its chunk under; tests compare it through the host's URIDs.
constexpr char kChunkKey[] = "urn:qovantrix:spindrel#chunk";
// Chunk size in bytes, equal to the VST twin's getChunk size.
constexpr std::size_t kChunkBytes = 260;
// Frames of latency the latency port must report at every rate tested.
constexpr float kLatency = 401;
// Largest per-sample difference accepted between the LV2 and VST renders.
constexpr double kTolerance = 1e-6;

// The five controls and the VST parameter each stands for.
struct Control {
    const char* symbol;
    VstInt32 parameter;
};
// Index i here is also index i of Settings, and both apply overloads rely on that.
constexpr Control kControls[] = {{"rpm", 0}, {"link", 1}, {"depth", 2}, {"noise", 3}, {"gate", 4}};

// Settings in the sliders' own units, by control.
using Settings = std::array<float, 5>;
// Values in slider units, in kControls order; for example depth is 350.
constexpr Settings kDefaults = {0, 1, 350, 1, 1};
constexpr Settings kChanged = {1, 0, 812.5f, 4.25f, 0};

// Divides by the slider's maximum, which equals the VST normalised value only because every
// minimum is 0. For example, depth 812.5 gives 0.8125 and noise 4.25 gives 0.425.
float Normalised(const Settings& settings, int i) {
    constexpr float kMaxima[] = {1, 1, 1000, 10, 1};
    return settings[i] / kMaxima[i];
}

// Two channels of music-like input with a silence in the middle, where the
// gate closes on the noise.
struct Stereo {
    std::vector<float> left, right;
};
// Deterministic: a linear congruential generator seeded with 12345 gives the same hiss on every
// call with the same rate and length. The top 24 bits scale to [-0.01, 0.01), added on the left
// and subtracted on the right. Frames between 40% and 60% of the length stay zero.
Stereo TestSignal(double sampleRate, double seconds) {
    // Truncated: 48000 Hz for 2.0 s gives 96000 frames.
    const auto frames = static_cast<std::size_t>(sampleRate * seconds);
    Stereo signal{std::vector<float>(frames), std::vector<float>(frames)};
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / sampleRate;
        if (t > seconds * 0.4 && t < seconds * 0.6) continue;
        state = state * 1664525u + 1013904223u;
        const double hiss = (double(state >> 8) / double(1u << 24) - 0.5) * 0.02;
        signal.left[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * t) + hiss);
        signal.right[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 660 * t) - hiss);
    }
    return signal;
}

// Block sizes as an unkind host gives them: empty, single frames, odd
// lengths, the maximum, changing every call.
constexpr std::uint32_t kBlockSizes[] = {0, 1, 7, 64, 333, 0, 4096, 129, 2, 1000, 4095};

// Takes sizes from kBlockSizes in turn, clipping each to the frames left. For example, from 0 to
// 10 it runs 0, 1, 7, then min(64, 2) = 2. A zero block advances nothing but `next`, so the loop
// still ends.
void RenderLv2(Lv2Instance& plugin, Stereo& audio, std::size_t from, std::size_t to) {
    std::size_t next = 0;
    for (std::size_t at = from; at < to;) {
        const std::size_t size = kBlockSizes[next++ % std::size(kBlockSizes)];
        const auto frames = static_cast<std::uint32_t>(std::min(size, to - at));
        plugin.runInPlace(audio.left.data() + at, audio.right.data() + at, frames);
        at += frames;
    }
}

// Fixed 512-frame blocks with separate input and output buffers; the last block is shorter when
// the range isn't a multiple of 512.
void RenderVst(HostedPlugin& plugin, const Stereo& input, Stereo& output, std::size_t from, std::size_t to) {
    constexpr std::size_t kBlock = 512;
    for (std::size_t at = from; at < to; at += kBlock) {
        const auto frames = static_cast<VstInt32>(std::min(kBlock, to - at));
        float* inputs[] = {const_cast<float*>(input.left.data()) + at, const_cast<float*>(input.right.data()) + at};
        float* outputs[] = {output.left.data() + at, output.right.data() + at};
        plugin.process(inputs, outputs, frames);
    }
}

// Takes its length from `a`, so `b` must be at least as long; both channels count.
double LargestDifference(const Stereo& a, const Stereo& b) {
    double largest = 0;
    for (std::size_t i = 0; i < a.left.size(); ++i) {
        largest =
            std::max({largest, std::fabs(double(a.left[i]) - b.left[i]), std::fabs(double(a.right[i]) - b.right[i])});
    }
    return largest;
}

// Sum of squares accumulated in double.
double Energy(const std::vector<float>& samples) {
    double sum = 0;
    for (const float s : samples) sum += double(s) * s;
    return sum;
}

class Lv2HostTest : public ::testing::Test {
protected:
    // Fails each test at once when the bundle lacks the plug-in, so the tests use host.plugin()
    // unchecked.
    void SetUp() override { ASSERT_TRUE(host.plugin()) << "no " << kPluginUri << " in " << SPINDREL_LV2_BUNDLE; }

    // The LV2 ports take slider units directly, and the values count from the next run. The VST
    // twin gets them normalised through Normalised.
    void apply(Lv2Instance& plugin, const Settings& settings) {
        for (int i = 0; i < 5; ++i) plugin.control(kControls[i].symbol) = settings[i];
    }
    void apply(HostedPlugin& plugin, const Settings& settings) {
        for (int i = 0; i < 5; ++i) plugin.setParameter(kControls[i].parameter, Normalised(settings, i));
    }

    // Goes through LilvHost::port because it returns an index, not a port.
    const LilvPort* port(const char* symbol) { return lilv_plugin_get_port_by_index(host.plugin(), host.port(symbol)); }
    // Makes a new node on each call, kept until the host is destroyed.
    bool is(const char* symbol, const char* property) {
        return lilv_port_has_property(host.plugin(), port(symbol), host.node(property));
    }

    LilvHost host;
};

TEST_F(Lv2HostTest, BundleHoldsStereoAudioFiveControlsTheLatencyAndTheUi) {
    const LilvPlugin* plugin = host.plugin();
    EXPECT_TRUE(lilv_plugin_verify(plugin));
    // Ten ports: 2 audio in, 2 audio out, 5 control in and 1 control out, the latency.
    ASSERT_EQ(lilv_plugin_get_num_ports(plugin), 10u);
    auto count = [&](const char* a, const char* b) {
        return lilv_plugin_get_num_ports_of_class(plugin, host.node(a), host.node(b), nullptr);
    };
    EXPECT_EQ(count(LV2_CORE__InputPort, LV2_CORE__AudioPort), 2u);
    EXPECT_EQ(count(LV2_CORE__OutputPort, LV2_CORE__AudioPort), 2u);
    EXPECT_EQ(count(LV2_CORE__InputPort, LV2_CORE__ControlPort), 5u);
    EXPECT_EQ(count(LV2_CORE__OutputPort, LV2_CORE__ControlPort), 1u);

    EXPECT_TRUE(lilv_plugin_has_latency(plugin));
    EXPECT_EQ(lilv_plugin_get_latency_port_index(plugin), host.port("latency"));
    EXPECT_TRUE(is("latency", LV2_CORE__reportsLatency));
    const LilvNode* latencyDesignation = host.node(LV2_CORE__latency);
    // The latency port is found both by property and by designation, and both must name the same
    // port.
    EXPECT_EQ(lilv_plugin_get_port_by_designation(plugin, host.node(LV2_CORE__OutputPort), latencyDesignation),
              port("latency"));

    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    // Exactly one UI, an X11 UI in the plug-in's own binary.
    ASSERT_EQ(lilv_uis_size(uis), 1u);
    const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
    EXPECT_TRUE(lilv_ui_is_a(ui, host.node(LV2_UI__X11UI)));
    EXPECT_TRUE(lilv_node_equals(lilv_ui_get_binary_uri(ui), lilv_plugin_get_library_uri(plugin)));
    lilv_uis_free(uis);
}

TEST_F(Lv2HostTest, ControlsShowTheVstParametersNamesRangesDefaultsAndUnits) {
    const auto vst = MakeVstTwin(44100);
    ASSERT_TRUE(vst);
    for (const Control& control : kControls) {
        SCOPED_TRACE(control.symbol);
        LilvNode* name = lilv_port_get_name(host.plugin(), port(control.symbol));
        EXPECT_EQ(lilv_node_as_string(name), vst->parameterName(control.parameter));
        lilv_node_free(name);

        LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range(host.plugin(), port(control.symbol), &defaultValue, &minimum, &maximum);
        ASSERT_TRUE(defaultValue && minimum && maximum);
        // Maps the VST default into the port's range. For example, a normalised 0.35 over depth's
        // 0..1000 gives 350, which must match the port default.
        const double low = lilv_node_as_float(minimum), high = lilv_node_as_float(maximum);
        // The VST host sees normalised values; the display shows the slider's own.
        EXPECT_NEAR(low + vst->getParameter(control.parameter) * (high - low), lilv_node_as_float(defaultValue), 1e-4);
        // Pushing the VST parameter to each end must display the port's range ends.
        vst->setParameter(control.parameter, 0.0f);
        EXPECT_DOUBLE_EQ(std::stod(vst->parameterDisplay(control.parameter)), low);
        vst->setParameter(control.parameter, 1.0f);
        EXPECT_DOUBLE_EQ(std::stod(vst->parameterDisplay(control.parameter)), high);
        lilv_node_free(defaultValue);
        lilv_node_free(minimum);
        lilv_node_free(maximum);

        // No VST parameter carries a unit label, so no port carries a unit.
        EXPECT_EQ(vst->parameterLabel(control.parameter), "");
        LilvNodes* units = lilv_port_get_value(host.plugin(), port(control.symbol), host.node(LV2_UNITS__unit));
        EXPECT_EQ(lilv_nodes_size(units), 0u);
        lilv_nodes_free(units);
    }

    // How hosts draw them: the speed as a choice, link and gate as switches.
    EXPECT_TRUE(is("rpm", LV2_CORE__enumeration));
    EXPECT_TRUE(is("link", LV2_CORE__toggled));
    EXPECT_TRUE(is("gate", LV2_CORE__toggled));
    for (const char* number : {"depth", "noise"}) {
        EXPECT_FALSE(is(number, LV2_CORE__toggled)) << number;
        EXPECT_FALSE(is(number, LV2_CORE__enumeration)) << number;
    }
    // Scale points are collected and sorted by value before comparing, so lilv's order doesn't
    // matter.
    LilvScalePoints* points = lilv_port_get_scale_points(host.plugin(), port("rpm"));
    std::vector<std::pair<float, std::string>> choices;
    LILV_FOREACH(scale_points, i, points) {
        const LilvScalePoint* point = lilv_scale_points_get(points, i);
        choices.emplace_back(lilv_node_as_float(lilv_scale_point_get_value(point)),
                             lilv_node_as_string(lilv_scale_point_get_label(point)));
    }
    lilv_scale_points_free(points);
    std::sort(choices.begin(), choices.end());
    EXPECT_EQ(choices, (std::vector<std::pair<float, std::string>>{{0.0f, "33 1/3"}, {1.0f, "45"}}));
}

TEST_F(Lv2HostTest, LatencyPortReads401FromConnectionOn) {
    for (const double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        Lv2Instance plugin(host, rate);
        ASSERT_TRUE(plugin.get());
        // The port is read before activate or run, so the value is there from connection on.
        EXPECT_EQ(plugin.control("latency"), kLatency);  // before activate and run
        plugin.activate();
        std::vector<float> left(256, 0.25f), right(256, -0.25f);
        for (const std::uint32_t frames : {0u, 1u, 256u}) {
            // Reset to -1 before each run, so a pass shows that this run wrote 401 again, even for
            // zero frames.
            plugin.control("latency") = -1;
            plugin.runInPlace(left.data(), right.data(), frames);
            EXPECT_EQ(plugin.control("latency"), kLatency) << frames;
        }
        plugin.deactivate();
    }
}

TEST_F(Lv2HostTest, SoundEqualsTheVstBinaryAtEachRateWithAnyBlockSizesInPlace) {
    for (const double rate : {44100.0, 48000.0, 96000.0}) {
        for (const Settings& settings : {kDefaults, kChanged}) {
            SCOPED_TRACE(::testing::Message() << rate << " Hz, depth " << settings[2]);
            // Called before either instance is made, in every iteration, since each iteration
            // makes a fresh pair.
            AlignNoiseSeeds(host);
            const auto vst = MakeVstTwin(static_cast<float>(rate));
            Lv2Instance lv2(host, rate);
            ASSERT_TRUE(vst && lv2.get());
            apply(*vst, settings);
            apply(lv2, settings);
            lv2.activate();

            // 1.5 s of signal: 66150 frames at 44100 Hz, 144000 at 96000 Hz.
            const Stereo input = TestSignal(rate, 1.5);
            Stereo expected{std::vector<float>(input.left.size()), std::vector<float>(input.left.size())};
            RenderVst(*vst, input, expected, 0, input.left.size());
            // LV2 renders in place on a copy of the input; the VST twin writes into `expected`.
            Stereo rendered = input;
            RenderLv2(lv2, rendered, 0, rendered.left.size());
            lv2.deactivate();

            const double difference = LargestDifference(rendered, expected);
            RecordProperty(
                "largest_difference_" + std::to_string(int(rate)) + "_depth_" + std::to_string(int(settings[2])),
                std::to_string(difference));
            EXPECT_LE(difference, kTolerance);
            // Compared with the dry input, so a plug-in passing its input through would fail here.
            EXPECT_GT(LargestDifference(rendered, input), 0.01);  // and the effect did something
        }
    }
}

TEST_F(Lv2HostTest, ControlChangesAndARestartBetweenRunsActAsVstParameterChangesAndResume) {
    constexpr double kRate = 48000;
    AlignNoiseSeeds(host);
    const auto vst = MakeVstTwin(static_cast<float>(kRate));
    Lv2Instance lv2(host, kRate);
    ASSERT_TRUE(vst && lv2.get());
    lv2.activate();
    const Stereo input = TestSignal(kRate, 2.0);
    // An even split: 96000 frames give two halves of 48000.
    const std::size_t half = input.left.size() / 2, end = input.left.size();
    Stereo expected{std::vector<float>(end), std::vector<float>(end)};
    Stereo rendered = input;

    // First half at the defaults, then new values and a restart, as when a
    // host changes settings while stopped.
    RenderVst(*vst, input, expected, 0, half);
    RenderLv2(lv2, rendered, 0, half);
    // Both sides follow the same stop, change, start sequence: suspend and resume on VST,
    // deactivate and activate on LV2.
    vst->suspend();
    apply(*vst, kChanged);
    vst->resume();
    lv2.deactivate();
    apply(lv2, kChanged);
    lv2.activate();
    RenderVst(*vst, input, expected, half, end);
    RenderLv2(lv2, rendered, half, end);

    EXPECT_LE(LargestDifference(rendered, expected), kTolerance);
}

TEST_F(Lv2HostTest, CarelessPortValuesAndUnconnectedBuffersAreSurvived) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const struct {
        const char* symbol;
        float value;
        int slider;
        float taken;
    } cases[] = {
        {"depth", 5000, 4, 1000},                                      // beyond the range: its end
        {"depth", -3, 4, 0},         {"noise", std::nanf(""), 14, 1},  // not a number: refused
        {"noise", kInfinity, 14, 1}, {"noise", -kInfinity, 14, 1},
        {"rpm", 0.4f, 1, 0},  // between the choices: the nearer
        {"rpm", 0.6f, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.symbol << " " << c.value);
        Lv2Instance lv2(host, 44100);
        ASSERT_TRUE(lv2.get());
        lv2.activate();
        lv2.control(c.symbol) = c.value;
        // No audio buffer connected: the effect still runs its block.
        lv2.runInPlace(nullptr, nullptr, 64);
        const auto properties = lv2.saveProperties();
        ASSERT_EQ(properties.size(), 1u);
        float taken = -1;
        // Slider n is the n-th float of the chunk; for example noise, slider 14, starts at byte
        // 56.
        std::memcpy(&taken, properties[0].value.data() + c.slider * sizeof(float), sizeof taken);
        EXPECT_EQ(taken, c.taken);
        lv2.deactivate();
    }
}

TEST_F(Lv2HostTest, StateIsTheVstChunkByteForByte) {
    const auto vst = MakeVstTwin(44100);
    Lv2Instance lv2(host, 44100);
    ASSERT_TRUE(vst && lv2.get());
    apply(*vst, kChanged);
    apply(lv2, kChanged);
    lv2.activate();
    // A zero-frame run makes the plug-in take the ports' values, so the chunk reflects kChanged.
    lv2.runInPlace(nullptr, nullptr, 0);  // the run takes the ports' values

    const auto properties = lv2.saveProperties();
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].key, host.urids().id(kChunkKey));
    EXPECT_EQ(properties[0].type, host.urids().id(LV2_ATOM__Chunk));
    // Flags must be exactly POD and portable.
    EXPECT_EQ(properties[0].flags, std::uint32_t(LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE));
    EXPECT_EQ(properties[0].value.size(), kChunkBytes);
    EXPECT_EQ(properties[0].value, vst->getChunk());
}

TEST_F(Lv2HostTest, EverySliderSurvivesASaveAndARestoreIntoASecondInstance) {
    // A VST project's chunk with the five set and a slider no port shows.
    const auto vst = MakeVstTwin(44100);
    ASSERT_TRUE(vst);
    apply(*vst, kChanged);
    std::vector<std::uint8_t> chunk = vst->getChunk();
    ASSERT_EQ(chunk.size(), kChunkBytes);
    constexpr int kHiddenSlider = 20;
    constexpr float kHiddenValue = 5.5f;
    // Slider 20 starts at byte 80, inside the 260-byte chunk, and no port shows it.
    std::memcpy(chunk.data() + kHiddenSlider * sizeof(float), &kHiddenValue, sizeof kHiddenValue);

    Lv2Instance first(host, 44100);
    ASSERT_TRUE(first.get());
    Lv2Instance::Property property{host.urids().id(kChunkKey), host.urids().id(LV2_ATOM__Chunk),
                                   LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, chunk};
    // The chunk goes in first and the ports after, so the ports' values count on top of the
    // chunk's sliders.
    ASSERT_EQ(first.restoreProperties({property}), LV2_STATE_SUCCESS);
    apply(first, kChanged);  // a host restores the ports with the state
    LilvState* saved = first.saveState();
    ASSERT_TRUE(saved);

    Lv2Instance second(host, 44100);
    ASSERT_TRUE(second.get());
    // Restores the port values through SetPortValue and the chunk through the plug-in's restore.
    second.restoreState(saved);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(second.control(kControls[i].symbol), kChanged[i]) << kControls[i].symbol;
    const auto restored = second.saveProperties();
    ASSERT_EQ(restored.size(), 1u);
    // The hidden slider came through too, though no port carries it.
    EXPECT_EQ(restored[0].value, chunk);

    LilvState* again = second.saveState();
    // Saving again from the second instance must give a state equal to the first.
    EXPECT_TRUE(lilv_state_equals(saved, again));
    lilv_state_free(again);
    lilv_state_free(saved);
}

TEST_F(Lv2HostTest, StateWithoutOurChunkChangesNothing) {
    Lv2Instance lv2(host, 44100);
    ASSERT_TRUE(lv2.get());
    const auto before = lv2.saveProperties();
    ASSERT_EQ(before.size(), 1u);

    // A preset of port values alone, and a chunk stored under a foreign type.
    EXPECT_EQ(lv2.restoreProperties({}), LV2_STATE_SUCCESS);
    Lv2Instance::Property foreign = before[0];
    foreign.type = host.urids().id(LV2_ATOM__String);
    // Every float but the first is zeroed, so a restore taken despite the wrong type would show in
    // the chunk.
    std::fill(foreign.value.begin() + sizeof(float), foreign.value.end(), 0);
    // Refused with BAD_TYPE, and the chunk after the call must equal the chunk before it.
    EXPECT_EQ(lv2.restoreProperties({foreign}), LV2_STATE_ERR_BAD_TYPE);
    EXPECT_EQ(lv2.saveProperties()[0].value, before[0].value);
}

TEST_F(Lv2HostTest, RestoreBesideRunKeepsTheSoundFlowing) {
    constexpr double kRate = 44100;
    constexpr std::uint32_t kBlock = 256;
    constexpr int kBlocks = 400;
    Lv2Instance lv2(host, kRate);
    ASSERT_TRUE(lv2.get());
    lv2.activate();
    // Captured once and restored over and over while the audio thread runs.
    const auto chunk = lv2.saveProperties();

    // The host's audio thread runs a steady tone while its other thread
    // restores the state again and again (the plug-in declares restores
    // safe beside run).
    std::atomic<bool> playing{true};
    // Written only by the audio thread and read only after join.
    std::vector<double> energies;
    std::thread audio([&] {
        std::vector<float> left(kBlock), right(kBlock);
        for (int block = 0; block < kBlocks; ++block) {
            for (std::uint32_t i = 0; i < kBlock; ++i)
                left[i] = right[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * (block * kBlock + i) / kRate));
            lv2.runInPlace(left.data(), right.data(), kBlock);
            energies.push_back(Energy(left) + Energy(right));
        }
        playing = false;
    });
    int restores = 0;
    // Restores back to back until the audio thread clears `playing`.
    while (playing) {
        EXPECT_EQ(lv2.restoreProperties(chunk), LV2_STATE_SUCCESS);
        ++restores;
    }
    audio.join();
    EXPECT_GT(restores, 0);
    // Past the latency, no block falls silent: a restore never restarts the delay line.
    const auto firstFull = static_cast<std::size_t>(kLatency) / kBlock + 1;
    for (std::size_t block = firstFull; block < energies.size(); ++block)
        EXPECT_GT(energies[block], 1.0) << "block " << block;
}

}  // namespace

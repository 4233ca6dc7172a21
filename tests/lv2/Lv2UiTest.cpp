// The UI as an LV2 host opens it, under the test's private Xvfb: found
// through lilv, its binary loaded as hosts load it, instantiated in the
// host's X window with instance access to a running instance, and driven by
// the host's idle calls and real pointer input.
#include <dlfcn.h>
#include <gtest/gtest.h>  // before Xlib, whose macros GoogleTest can't take
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/lv2/LilvHost.h"
#include "tests/lv2/VstTwin.h"
#include "tools/host/HeadlessEditor.h"
#include "tools/host/HostWindow.h"
#include "tools/host/PointerInput.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr std::chrono::milliseconds kIdlePeriod{10};

// The host's side of one UI: the loaded binary, the features it passes and
// what the UI asked of it.
class UiHost {
public:
    static std::unique_ptr<UiHost> Open(LilvHost& host, const Lv2Instance& instance, Window parent,
                                        std::string& error) {
        std::unique_ptr<UiHost> ui(new UiHost);
        LilvUIs* uis = lilv_plugin_get_uis(host.plugin());
        const LilvUI* found = lilv_uis_size(uis) == 1 ? lilv_uis_get(uis, lilv_uis_begin(uis)) : nullptr;
        if (!found) {
            lilv_uis_free(uis);
            error = "the plug-in names no single UI";
            return nullptr;
        }
        char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(found)), nullptr);
        char* bundle = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_bundle_uri(found)), nullptr);
        const std::string uri = lilv_node_as_uri(lilv_ui_get_uri(found));
        lilv_uis_free(uis);
        ui->library_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        lilv_free(path);
        const auto entry = ui->library_
                               ? reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(ui->library_, "lv2ui_descriptor"))
                               : nullptr;
        for (std::uint32_t i = 0; entry && entry(i); ++i)
            if (uri == entry(i)->URI) ui->descriptor_ = entry(i);
        if (!ui->descriptor_) {
            lilv_free(bundle);
            error = "no UI descriptor for " + uri;
            return nullptr;
        }

        ui->resize_ = {ui.get(), &UiHost::Resize};
        const LV2_Feature parentFeature = {LV2_UI__parent, reinterpret_cast<void*>(parent)};
        const LV2_Feature access = {LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(instance.get())};
        const LV2_Feature resize = {LV2_UI__resize, &ui->resize_};
        const LV2_Feature idle = {LV2_UI__idleInterface, nullptr};
        const LV2_Feature map = {LV2_URID__map, host.urids().map()};
        const LV2_Feature* features[] = {&parentFeature, &access, &resize, &idle, &map, nullptr};
        ui->handle_ = ui->descriptor_->instantiate(ui->descriptor_, kPluginUri, bundle, &UiHost::Write, ui.get(),
                                                   &ui->widget_, features);
        lilv_free(bundle);
        if (!ui->handle_) {
            error = "the UI refused to open";
            return nullptr;
        }
        ui->idle_ = static_cast<const LV2UI_Idle_Interface*>(ui->descriptor_->extension_data(LV2_UI__idleInterface));
        return ui;
    }

    ~UiHost() {
        if (handle_) descriptor_->cleanup(handle_);
        if (library_) dlclose(library_);
    }

    const LV2UI_Idle_Interface* idleInterface() const { return idle_; }
    Window widget() const { return static_cast<Window>(reinterpret_cast<std::uintptr_t>(widget_)); }
    std::pair<int, int> resizedTo() const { return resizedTo_; }

    int idle() { return idle_->idle(handle_); }
    void idleFor(std::chrono::milliseconds duration) {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            idle();
            std::this_thread::sleep_for(kIdlePeriod);
        }
    }
    // Idles until `done` holds, for at most a second.
    bool idleUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) idleFor(kIdlePeriod);
        return done();
    }
    void portEvent(std::uint32_t port, float value) { descriptor_->port_event(handle_, port, sizeof value, 0, &value); }

    // The port writes the UI asked for, in order.
    std::vector<std::pair<std::uint32_t, float>> writes;

private:
    UiHost() = default;

    static void Write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t bytes, std::uint32_t format,
                      const void* buffer) {
        auto& host = *static_cast<UiHost*>(controller);
        float value = 0;
        ASSERT_EQ(format, 0u);
        ASSERT_EQ(bytes, sizeof value);
        std::memcpy(&value, buffer, sizeof value);
        host.writes.emplace_back(port, value);
    }
    static int Resize(LV2UI_Feature_Handle handle, int width, int height) {
        static_cast<UiHost*>(handle)->resizedTo_ = {width, height};
        return 0;
    }

    void* library_ = nullptr;
    const LV2UI_Descriptor* descriptor_ = nullptr;
    LV2UI_Handle handle_ = nullptr;
    const LV2UI_Idle_Interface* idle_ = nullptr;
    LV2UI_Widget widget_ = nullptr;
    LV2UI_Resize resize_{};
    std::pair<int, int> resizedTo_{0, 0};
};

class Lv2UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.plugin());
        plugin = std::make_unique<Lv2Instance>(host, 44100);
        ASSERT_TRUE(plugin->get());
        plugin->activate();
        std::string error;
        window = HostWindow::Create(kWidth + 80, kHeight + 60, error);
        ASSERT_TRUE(window) << error;
        input = PointerInput::Create(*window, error);
        ASSERT_TRUE(input) << error;
        ui = UiHost::Open(host, *plugin, window->id(), error);
        ASSERT_TRUE(ui) << error;
        ASSERT_TRUE(ui->idleInterface());
    }

    void TearDown() override {
        ui.reset();
        input.reset();
        if (plugin) plugin->deactivate();
        plugin.reset();
        window.reset();
    }

    // One run, as the host's audio thread, so the instance takes its ports.
    void runOnce() { plugin->runInPlace(nullptr, nullptr, 0); }

    // Slider `number`'s value in the instance's saved state.
    float savedSlider(int number) {
        const auto properties = plugin->saveProperties();
        float value = -1;
        if (properties.size() == 1 && properties[0].value.size() > (number + 1) * sizeof(float))
            std::memcpy(&value, properties[0].value.data() + number * sizeof(float), sizeof value);
        return value;
    }

    LilvHost host;
    std::unique_ptr<Lv2Instance> plugin;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<PointerInput> input;
    std::unique_ptr<UiHost> ui;
};

TEST_F(Lv2UiTest, OpensAsTheOneChildOfTheParentAtItsFixedSizeAndClosesWithoutATrace) {
    const auto children = window->children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(ui->widget(), children[0]);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(window->display(), children[0], &attributes));
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    EXPECT_EQ(attributes.width, kWidth);
    EXPECT_EQ(attributes.height, kHeight);
    EXPECT_EQ(ui->resizedTo(), std::make_pair(kWidth, kHeight));

    ui.reset();
    EXPECT_TRUE(window->children().empty());
}

TEST_F(Lv2UiTest, ShowsExactlyWhatTheHeadlessEditorRendersForTheSameState) {
    // Both formats' instances set alike, away from the defaults.
    plugin->control("rpm") = 1;
    plugin->control("depth") = 640;
    plugin->control("noise") = 7.5f;
    runOnce();
    const auto twin = MakeVstTwin(44100);
    ASSERT_TRUE(twin);
    twin->setParameter(0, 1.0f);
    twin->setParameter(2, 0.64f);
    twin->setParameter(3, 0.75f);
    HeadlessEditor headless(*twin);
    ASSERT_TRUE(headless.open());

    // Each idle paints one frame, and the logo's glow moves every frame, so
    // a frame too many or too few would show.
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        ui->idle();
        const auto expected = headless.render();
        ASSERT_EQ(expected.size(), std::size_t(kWidth) * kHeight * 4);
        const auto shown = window->capture(0, 0, kWidth, kHeight);
        ASSERT_EQ(shown.size(), expected.size());
        int differing = 0;
        for (std::size_t i = 0; i < shown.size(); i += 4)
            differing += !std::equal(&shown[i], &shown[i] + 3, &expected[i]);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(Lv2UiTest, PressOn45WritesTheSpeedPortAndTheEffectFollowsIt) {
    const std::uint32_t rpm = host.port("rpm");
    ui->idleFor(std::chrono::milliseconds(50));
    input->moveTo(130, 30);
    input->press(1);
    // The drawing section reads the press at its next paint.
    EXPECT_TRUE(ui->idleUntil([&] { return !ui->writes.empty(); }));
    input->release(1);
    ui->idleFor(std::chrono::milliseconds(50));
    ASSERT_EQ(ui->writes, (std::vector<std::pair<std::uint32_t, float>>{{rpm, 1.0f}}));

    // The host puts the value in the port; the next run takes it.
    plugin->control("rpm") = ui->writes[0].second;
    runOnce();
    EXPECT_EQ(savedSlider(1), 1.0f);
}

TEST_F(Lv2UiTest, HostChangesReachTheEffectAndAreNeverWrittenBack) {
    // The host's own change, told to the UI: the effect takes it at once,
    // running or not.
    plugin->control("depth") = 600;
    ui->portEvent(host.port("depth"), 600);
    ui->idleFor(std::chrono::milliseconds(50));
    EXPECT_EQ(savedSlider(4), 600.0f);

    // Automation the running instance takes from its port between idles.
    std::atomic<bool> playing{true};
    std::thread audio([&] {
        for (int block = 0; block < 200 && playing; ++block) {
            plugin->control("noise") = 2.0f + float(block % 40) / 10;
            runOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ui->idleFor(std::chrono::milliseconds(200));
    playing = false;
    audio.join();
    EXPECT_TRUE(ui->writes.empty());
}

TEST_F(Lv2UiTest, ASecondUiOfTheSameInstanceIsRefusedWhileTheFirstIsOpen) {
    std::string error;
    EXPECT_FALSE(UiHost::Open(host, *plugin, window->id(), error));
    EXPECT_EQ(window->children().size(), 1u);
    ui.reset();
    auto next = UiHost::Open(host, *plugin, window->id(), error);
    ASSERT_TRUE(next) << error;
    next->idleFor(std::chrono::milliseconds(30));
    EXPECT_EQ(window->children().size(), 1u);
}

}  // namespace

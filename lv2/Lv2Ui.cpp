/*
 * Runs the plug-in's own editor as an LV2 UI. Create checks the URI and features, claims the
 * instance's editor and opens it in the host's parent window, and the destructor closes and
 * releases it. idle pumps the editor and writes each control the editor itself changed to the
 * host's port. portEvent goes the other way and sets the effect parameter from a float the host
 * sends.
 */
#include "lv2/Lv2Ui.h"

#include <lv2/instance-access/instance-access.h>

#include <cstring>

#include "lv2/Features.h"
#include "lv2/Identifiers.h"
#include "lv2/Lv2Plugin.h"

namespace {

// The only port format this UI reads or writes: a control port's float.
constexpr std::uint32_t kFloatFormat = 0;

}  // namespace

std::unique_ptr<Lv2Ui> Lv2Ui::Create(const char* pluginUri, LV2UI_Write_Function write, LV2UI_Controller controller,
                                     LV2UI_Widget* widget, const LV2_Feature* const* features) {
    // These are checked before any feature is read, so another plug-in's URI, a missing write
    // function or a missing widget slot fails at once.
    if (!pluginUri || std::strcmp(pluginUri, lv2ids::kPluginUri) != 0 || !write || !widget) return nullptr;
    const auto parent = reinterpret_cast<std::uintptr_t>(FeatureData(features, LV2_UI__parent));
    auto* plugin = static_cast<Lv2Plugin*>(FeatureData(features, LV2_INSTANCE_ACCESS_URI));
    if (!parent || !plugin || !plugin->claimEditor()) return nullptr;
    // The UI is built right after the claim, so each later null return runs the destructor and
    // gives the editor back.
    std::unique_ptr<Lv2Ui> ui(new Lv2Ui(*plugin, write, controller));
    HostedEffect& effect = plugin->effect();
    if (!effect.openEditor(parent)) return nullptr;  // the destructor gives the editor back
    if (auto* resize = static_cast<LV2UI_Resize*>(FeatureData(features, LV2_UI__resize)))
        resize->ui_resize(resize->handle, effect.editorWidth(), effect.editorHeight());
    *widget = reinterpret_cast<LV2UI_Widget>(effect.editorWindow());
    return ui;
}

Lv2Ui::~Lv2Ui() {
    plugin_.effect().closeEditor();
    plugin_.releaseEditor();
}

std::array<double, lv2ports::kControlPorts.size()> Lv2Ui::controlValues() const {
    std::array<double, lv2ports::kControlPorts.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = plugin_.effect().parameterValue(lv2ports::kControlPorts[i].parameter);
    return values;
}

int Lv2Ui::idle() {
    // The values are read before and after the editor's idle, so only changes made during that
    // idle can be written.
    const auto before = controlValues();
    plugin_.effect().idleEditor();
    const auto after = controlValues();
    for (std::size_t i = 0; i < after.size(); ++i) {
        const auto value = static_cast<float>(after[i]);
        // A change the running instance took from its port meanwhile (the
        // host's automation) is the host's already; only the editor's own
        // go back.
        if (after[i] == before[i] || value == plugin_.appliedControl(i)) continue;
        write_(controller_, lv2ports::kControlPorts[i].index, sizeof value, kFloatFormat, &value);
    }
    return 0;
}

void Lv2Ui::portEvent(std::uint32_t port, std::uint32_t bytes, std::uint32_t format, const void* buffer) {
    const lv2ports::ControlPort* control = lv2ports::ControlAt(port);
    // Audio and latency ports, other formats and any size other than one float are ignored.
    if (!control || format != kFloatFormat || bytes != sizeof(float) || !buffer) return;
    float value = 0;
    std::memcpy(&value, buffer, sizeof value);
    plugin_.effect().setParameterValue(control->parameter, value);
}

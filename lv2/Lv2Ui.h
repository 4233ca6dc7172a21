// The LV2 X11 UI: the instance's own editor (the VST 2.4 one, gfx/), opened
// in the host's parent window and reached through instance access. The
// host's idle calls drive it; when a click in it changes a control, the UI
// writes the control's port through the host, so the host's automation and
// undo see the change, and the port brings the value back to the effect.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <array>
#include <cstdint>
#include <memory>

#include "lv2/PortTable.h"

class Lv2Plugin;

class Lv2Ui {
public:
    // Null unless the host gave a parent window and an instance of this
    // plug-in whose editor no other UI holds and which opens there. `widget`
    // receives the editor's own X window.
    static std::unique_ptr<Lv2Ui> Create(const char* pluginUri, LV2UI_Write_Function write, LV2UI_Controller controller,
                                         LV2UI_Widget* widget, const LV2_Feature* const* features);
    // Closes the editor and gives it back to the instance.
    ~Lv2Ui();
    Lv2Ui(const Lv2Ui&) = delete;
    Lv2Ui& operator=(const Lv2Ui&) = delete;

    // One editor idle: events, the timed redraw, the paint; then the
    // controls the editor changed go to the host. 0: the UI stays.
    int idle();
    // A control's port changed in the host: the editor shows the value at
    // once, even while the instance doesn't run.
    void portEvent(std::uint32_t port, std::uint32_t bytes, std::uint32_t format, const void* buffer);

private:
    Lv2Ui(Lv2Plugin& plugin, LV2UI_Write_Function write, LV2UI_Controller controller)
        : plugin_(plugin), write_(write), controller_(controller) {}
    std::array<double, lv2ports::kControlPorts.size()> controlValues() const;

    Lv2Plugin& plugin_;
    LV2UI_Write_Function write_;
    LV2UI_Controller controller_;
};

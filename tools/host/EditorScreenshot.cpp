// Opens the plug-in's editor in a host window on the X server at $DISPLAY,
// plays a second of a tone through it so the meter and the
// flutter trace have something to show, and saves the host window as a PNG.
//
//   xvfb-run -a -s "-screen 0 1024x768x24" editor_screenshot spindrel.so out.png
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/PngWriter.h"
#include "tools/host/EditorHost.h"
#include "tools/host/HostWindow.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginLibrary.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PLUGIN OUTPUT.png\n", argv[0]);
        return 2;
    }
    std::string error;
    auto library = PluginLibrary::Load(argv[1], error);
    auto plugin = library ? HostedPlugin::Create(*library, HostSettings{}, error) : nullptr;
    auto window = plugin ? HostWindow::Create(440, 340, error) : nullptr;
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    plugin->start(44100, 512);
    EditorHost editor(*plugin, *window);
    if (!editor.open()) {
        std::fprintf(stderr, "the editor did not open\n");
        return 1;
    }
    // A 220 Hz tone at -12 dB, a block at a time, with the editor idling
    // between blocks as in a DAW.
    std::vector<float> left(512), right(512);
    double phase = 0;
    for (int block = 0; block < 86; ++block) {
        for (std::size_t i = 0; i < left.size(); ++i, phase += 2 * M_PI * 220 / 44100) {
            left[i] = right[i] = static_cast<float>(0.25 * std::sin(phase));
        }
        plugin->processStereo(left, right);
        editor.idleFor(std::chrono::milliseconds(12), std::chrono::milliseconds(12));
    }
    const auto pixels = window->capture(0, 0, window->width(), window->height());
    if (!writePNG(argv[2], window->width(), window->height(), pixels.data())) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    editor.close();
    return 0;
}

// spindrel render-editor OUT.png: the plug-in's editor as a picture, drawn by
// the built binary without a window (its headless editor extension) while
// audio runs through it, as a host would show it.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gui/PngWriter.h"
#include "tools/host/HeadlessEditor.h"
#include "tools/spindrel/Arguments.h"
#include "tools/spindrel/CommandRegistry.h"
#include "tools/spindrel/DemoClip.h"
#include "tools/spindrel/PluginParameters.h"
#include "tools/spindrel/PluginSession.h"
#include "tools/spindrel/ToolError.h"

namespace {

constexpr float kSampleRate = 44100;
constexpr int kBlock = 512;
constexpr int kFramesPerSecond = 30;  // the editor's own repaint rate
constexpr long kMostFrames = 100000;
constexpr double kMostSeconds = 3600;

struct Press {
    double x = 0;
    double y = 0;
    std::int32_t buttons = kEditorLeftButton;
};

double Coordinate(const std::string& word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0') throw UsageError("--press wants X Y [left|right], not '" + word + "'");
    if (!(value >= -10000 && value <= 10000)) throw UsageError("--press " + word + " is out of range");
    return value;
}

// Takes "--press X Y [left|right]" out of the words, as its values don't fit
// the one-value options the other arguments use.
std::optional<Press> TakePress(std::vector<std::string>& words) {
    std::optional<Press> press;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--") break;
        if (words[i] != "--press") continue;
        if (press) throw UsageError("option --press given twice");
        if (i + 2 >= words.size()) throw UsageError("--press wants X Y [left|right]");
        press = Press{Coordinate(words[i + 1]), Coordinate(words[i + 2])};
        std::size_t taken = 3;
        if (i + 3 < words.size() && (words[i + 3] == "left" || words[i + 3] == "right")) {
            press->buttons = words[i + 3] == "right" ? kEditorRightButton : kEditorLeftButton;
            taken = 4;
        }
        words.erase(words.begin() + long(i), words.begin() + long(i + taken));
        --i;
    }
    return press;
}

// The audio the plug-in hears: the demo clip, looped, while playing;
// silence otherwise.
class Signal {
public:
    explicit Signal(bool playing) {
        if (playing) clip_ = SynthesiseDemoClip();
    }

    void run(HostedPlugin& plugin, long frames) {
        std::vector<float> left, right;
        while (frames > 0) {
            const long count = frames < kBlock ? frames : kBlock;
            left.assign(std::size_t(count), 0.0f);
            right.assign(std::size_t(count), 0.0f);
            for (long i = 0; i < count && !clip_.left.empty(); ++i) {
                left[std::size_t(i)] = clip_.left[position_];
                right[std::size_t(i)] = clip_.right[position_];
                position_ = (position_ + 1) % clip_.left.size();
            }
            plugin.processStereo(left, right);
            frames -= count;
        }
    }

private:
    StereoClip clip_;
    std::size_t position_ = 0;
};

int RunRenderEditor(const std::vector<std::string>& given) {
    std::vector<std::string> words = given;
    const std::optional<Press> press = TakePress(words);
    const Arguments arguments(words, {{"plugin", true}, {"play", true}, {"frames", true}, {"rpm", true}});
    arguments.expectPositionals(1, 1, "OUT.png");
    const std::string output = arguments.positionals()[0];
    const double seconds = arguments.number("play", 0, kMostSeconds).value_or(0);
    const long frames = arguments.integer("frames", 1, kMostFrames).value_or(1);
    const std::optional<std::size_t> rpm = arguments.choice("rpm", {"33", "45"});

    PluginSession session(PluginPathOption(arguments));
    HostedPlugin& plugin = session.plugin();
    plugin.start(kSampleRate, kBlock);
    if (rpm) ApplySettings(plugin, {{parameters::kRpm, double(*rpm)}});

    Signal signal(seconds > 0);
    signal.run(plugin, long(seconds * kSampleRate));

    HeadlessEditor editor(plugin);
    if (!editor.open()) throw ToolError("the plug-in does not open its editor headless: " + session.path());
    std::vector<std::uint8_t> picture;
    for (long frame = 1; frame <= frames; ++frame) {
        // Audio keeps running between repaints, as in a host.
        signal.run(plugin, long(kSampleRate) / kFramesPerSecond);
        if (press && frame == frames) editor.mouseDown(press->x, press->y, press->buttons);
        picture = editor.render();
        if (picture.empty()) throw ToolError("the plug-in did not render its editor");
    }
    if (press) editor.mouseUp(press->x, press->y, press->buttons);
    editor.close();
    plugin.suspend();

    if (!writePNG(output, editor.width(), editor.height(), picture.data()))
        throw ToolError("cannot write " + output);
    std::printf("%s: %d x %d, frame %ld, %s\n", output.c_str(), editor.width(), editor.height(), frames,
                DescribeSettings(plugin).c_str());
    return 0;
}

const CommandRegistration registration({
    "render-editor",
    "OUT.png [--play SECONDS] [--press X Y [left|right]] [--frames N] [--rpm 33|45] [--plugin PATH]",
    "draw the plug-in's editor into a PNG, without a window",
    "Starts the plug-in at 44.1 kHz, runs audio through it and paints its editor through the\n"
    "plug-in's headless editor extension, one frame per 1/30 s of audio; the last frame is written.\n"
    "  --play SECONDS     play the built-in clip (looped) for that long first, and on while the\n"
    "                     frames are drawn, so the level meter and the flutter trace move\n"
    "                     (default: silence)\n"
    "  --press X Y [left|right]\n"
    "                     hold that mouse button at editor pixel (X, Y) while the last frame is\n"
    "                     drawn (default button: left)\n"
    "  --frames N         frames to draw; the logo's glow pulses from frame to frame (default 1)\n"
    "  --rpm 33|45        platter speed to start with (default: the plug-in's, 33)\n"
    "  --plugin PATH      the plug-in binary (default: the spindrel plug-in beside this program)",
    &RunRenderEditor,
});

}  // namespace

// spindrel render-editor OUT.png: the plug-in's editor as a picture, drawn by
// the built binary without a window (its headless editor extension) while
// audio runs through it, as a host would show it.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/PngWriter.h"
#include "tools/host/HeadlessEditor.h"
#include "tools/spindrel/Commands.h"
#include "tools/spindrel/DemoClip.h"
#include "tools/spindrel/PendingFile.h"
#include "tools/spindrel/PluginParameters.h"
#include "tools/spindrel/PluginSession.h"
#include "tools/spindrel/ToolError.h"
#include "tools/spindrel/ToolPlatform.h"

namespace {

constexpr float kSampleRate = 44100;
constexpr int kBlock = 512;
constexpr int kFramesPerSecond = 30;  // the editor's own repaint rate
// The plug-in's editor; a press is checked against it before anything loads.
constexpr int kEditorWidth = 400;
constexpr int kEditorHeight = 300;
constexpr const char* kPressSynopsis = "--press X Y [left|middle|right]";

// A click in editor pixels, checked against 400 x 300 before the plug-in loads. It uses the left
// button unless a third word names another.
struct Press {
    double x = 0;
    double y = 0;
    std::int32_t buttons = kEditorLeftButton;
};

// The button word of the headless editor request: 4 is the middle button.
constexpr std::int32_t kEditorMiddleButton = 4;

// Sets buttons only on a match, so an unknown word leaves the default in place and returns false.
bool ButtonWord(const std::string& word, std::int32_t& buttons) {
    const struct {
        const char* name;
        std::int32_t buttons;
    } kButtons[] = {{"left", kEditorLeftButton}, {"middle", kEditorMiddleButton}, {"right", kEditorRightButton}};
    for (const auto& button : kButtons)
        if (word == button.name) {
            buttons = button.buttons;
            return true;
        }
    return false;
}

double Coordinate(const std::string& word, int size, const char* axis) {
    char* end = nullptr;
    // strtod must consume the whole word: "12px" stops at "p" and is refused, as are an empty
    // word, inf and nan.
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0' || !std::isfinite(value))
        throw UsageError(std::string(kPressSynopsis) + ": " + axis + " wants a number, not '" + word + "'");
    // The range is half-open: on the 400-wide editor, x = 399.9 passes and 400 fails. The message
    // names the last whole pixel.
    if (value < 0 || value >= size)
        throw UsageError(std::string("--press ") + axis + " " + word + " is outside the " +
                         std::to_string(kEditorWidth) + " x " + std::to_string(kEditorHeight) + " editor (" + axis +
                         " from 0 to " + std::to_string(size - 1) + ")");
    return value;
}

std::optional<Press> TakePress(const std::vector<std::string>& words) {
    // An empty list means no --press; otherwise the words are read as X, Y and an optional button.
    if (words.empty()) return std::nullopt;
    Press press;
    press.x = Coordinate(words[0], kEditorWidth, "x");
    press.y = Coordinate(words[1], kEditorHeight, "y");
    if (words.size() > 2 && !ButtonWord(words[2], press.buttons))
        throw UsageError(std::string(kPressSynopsis) + ": '" + words[2] + "' is not a button");
    return press;
}

// PNG only: a picture named .jpg would hold PNG data.
void RequirePngName(const std::string& output) {
    // The extension is compared lower-cased, so OUT.PNG is accepted too.
    std::string extension = std::filesystem::path(output).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (extension != ".png")
        throw UsageError("render-editor writes PNG pictures: name OUT with .png ('" + output + "' is not)");
}

// The audio the plug-in hears: the demo clip, looped, while playing;
// silence otherwise.
class Signal {
public:
    // When not playing, the clip stays empty and run feeds silence.
    explicit Signal(bool playing) {
        if (playing) clip_ = SynthesiseDemoClip();
    }

    void run(HostedPlugin& plugin, long frames) {
        std::vector<float> left, right;
        while (frames > 0) {
            StopIfAsked();
            // The last pass may be shorter than a block: 1000 frames run as 512, then 488.
            const long count = frames < kBlock ? frames : kBlock;
            left.assign(std::size_t(count), 0.0f);
            right.assign(std::size_t(count), 0.0f);
            for (long i = 0; i < count && !clip_.left.empty(); ++i) {
                left[std::size_t(i)] = clip_.left[position_];
                right[std::size_t(i)] = clip_.right[position_];
                // The position persists across calls and wraps at the clip's end, so each run
                // continues the loop rather than restarting it.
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

}  // namespace

// The press and the output name are checked before the plug-in loads, so usage mistakes fail
// early. The plug-in then starts, takes the speed if given and hears the pre-roll. The editor is
// then repainted frames times, each after one repaint's worth of audio.
int RunRenderEditor(const RenderEditorOptions& options, const CommonOptions& common) {
    const std::string& output = options.output;
    const std::optional<Press> press = TakePress(options.press);
    RequirePngName(output);

    PluginSession session(common.plugin);
    HostedPlugin& plugin = session.plugin();
    plugin.start(kSampleRate, kBlock);
    // Any rpm value other than "45" selects 33 1/3 (slider 0).
    if (!options.rpm.empty()) ApplySettings(plugin, {{parameters::kRpm, options.rpm == "45" ? 1.0 : 0.0}});

    Signal signal(options.playSeconds > 0);
    // Pre-roll before the editor opens: 2 s is 88200 frames, fed as 172 full blocks and one of
    // 136.
    signal.run(plugin, long(options.playSeconds * kSampleRate));

    HeadlessEditor editor(plugin);
    if (!editor.open()) throw ToolError("the plug-in does not open its editor headless: " + session.path());
    // The size matters only with a press, whose coordinates were validated against the expected
    // size.
    if (press && (editor.width() != kEditorWidth || editor.height() != kEditorHeight))
        throw ToolError("the plug-in's editor is " + std::to_string(editor.width()) + " x " +
                        std::to_string(editor.height()) + ", not the " + std::to_string(kEditorWidth) + " x " +
                        std::to_string(kEditorHeight) + " that --press is checked against");
    std::vector<std::uint8_t> picture;
    for (long frame = 1; frame <= options.frames; ++frame) {
        // Audio keeps running between repaints, as in a host.
        signal.run(plugin, long(kSampleRate) / kFramesPerSecond);
        // The button goes down only before the last repaint, so the final picture is taken with it
        // held. It is released after the loop.
        if (press && frame == options.frames) editor.mouseDown(press->x, press->y, press->buttons);
        // Each repaint replaces the picture, so the file holds the last frame.
        picture = editor.render();
        if (picture.empty()) throw ToolError("the plug-in did not render its editor");
    }
    if (press) editor.mouseUp(press->x, press->y, press->buttons);
    editor.close();
    plugin.suspend();

    // The PNG goes to the pending file's write path and is committed only after writePNG succeeds.
    PendingFile pending(output);
    if (!writePNG(pending.writePath(), editor.width(), editor.height(), picture.data()))
        throw ToolError("cannot write " + output);
    pending.commit();
    if (!common.quiet)
        std::printf("%s: %d x %d, frame %ld, %s\n", output.c_str(), editor.width(), editor.height(), options.frames,
                    DescribeSettings(plugin).c_str());
    return 0;
}

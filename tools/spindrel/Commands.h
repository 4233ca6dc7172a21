// The commands main() dispatches to, each with the options its table entry
// fills in. A command answers its exit status, or throws a UsageError,
// ToolError or Interrupted (ToolError.h) to fail with a message.
#pragma once

#include <string>
#include <vector>

#include "tools/spindrel/FileRender.h"

// Options every command takes.
struct CommonOptions {
    std::string plugin;  // empty: the default plug-in
    bool quiet = false;
    bool verbose = false;
};

struct ProcessOptions {
    FileRenderJob job;         // all but the output and the plug-in
    std::string output;        // the second argument
    std::string outputOption;  // -o
};

struct DemoOptions {
    std::string folder = "out";
};

struct RenderEditorOptions {
    std::string output;
    double playSeconds = 0;
    long frames = 1;
    std::string rpm;                 // "33", "45" or empty for the plug-in's
    std::vector<std::string> press;  // X Y [button], as given
};

int RunProcess(const ProcessOptions& options, const CommonOptions& common);
int RunDemo(const DemoOptions& options, const CommonOptions& common);
int RunInfo(const CommonOptions& common);
int RunRenderEditor(const RenderEditorOptions& options, const CommonOptions& common);

// "spindrel COMMAND: warning: TEXT" on stderr, whatever the verbosity.
void Warn(const std::string& command, const std::string& text);
// "spindrel COMMAND: TEXT" on stderr, with -v only.
void Note(const CommonOptions& common, const std::string& command, const std::string& text);

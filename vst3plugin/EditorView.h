// The plug-in's editor as a VST 3 view: the hosted instance's own editor
// (the VST 2.4 one, 400 x 300, fixed) opened in the host's window, an
// X11EmbedWindowID on Linux or an HWND on Windows, and driven by the host's
// loop: on Linux the run loop (Linux::IRunLoop) the host offers on its frame
// or its context, on Windows its message loop. Presses and drags that change
// a parameter reach `handler` as gestures; values the host sets are never
// echoed. One view at a time shows the editor: a second one's attached is
// refused while the first is open.
#pragma once

#include "vst3/FUnknown.h"
#include "vst3/PlugView.h"

class EditorHandler;
class HostedEffect;

// A new view, holding one reference for the caller; null when it can't be
// made. `effect` and `handler` must outlive it; `hostContext` (the
// controller's context, may be null) is where a run loop is looked for when
// the frame offers none; the view keeps a reference to it.
Steinberg::IPlugView* CreateEditorView(HostedEffect& effect, EditorHandler& handler,
                                       Steinberg::FUnknown* hostContext) noexcept;

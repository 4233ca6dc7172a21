// The wrapper's editor functions: making the editor, and reaching the one
// it made.
#pragma once

#include <cstdint>

class VUvAZ;
class VUvAZEditor;

// Creates the wrapper's editor unless it has one; true when it created one.
bool VeSTCreateEditor(VUvAZ* wrapper, std::int32_t width, std::int32_t height);
// The wrapper's editor; null without wrapper or editor.
VUvAZEditor* EditorOf(VUvAZ* wrapper);

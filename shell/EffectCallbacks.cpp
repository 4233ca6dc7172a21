/*
 * Fills the wrapper's callback table with functions that reach the TMorva effect through the
 * wrapper, each returning quietly, 0 or false when wrapper or effect is absent. Create copies the
 * channel count, ID, delay and editor size into the wrapper. The text getters copy effect strings
 * cut to the host buffer caps. Resume, idle, draw and chunk loads each end with
 * PrepareForSettings, outside any block.
 */
#include "shell/EffectCallbacks.h"

#include "runtime/HostQueries.h"
#include "runtime/TMorva.h"
#include "shell/EditorFunctions.h"
#include "shell/MouseEntries.h"
#include "shell/ParameterMapping.h"
#include "shell/TextLimits.h"
#include "shell/VUvAZ.h"

namespace {

// Null for a null wrapper, so every entry below tests one pointer.
TMorva* EffectOf(VUvAZ* wrapper) { return wrapper ? wrapper->effect() : nullptr; }

void EffectCreate(VUvAZ* wrapper) {
    TMorva* effect = EffectOf(wrapper);
    if (!effect) return;
    // Inputs and outputs both take the effect's channel count, so the bus layout is always square.
    VeSTSetNumInputs(wrapper, effect->channelCount);
    VeSTSetNumOutputs(wrapper, effect->channelCount);
    VeSTSetUniqueID(wrapper, effect->uniqueId);
    // Known before the host asks: the block section's later report of the
    // same value changes nothing.
    wrapper->setInitialDelay(effect->initialDelay);
    // A 400 by 300 editor; VeSTCreateEditor does nothing if the wrapper already has one.
    VeSTCreateEditor(wrapper, 400, 300);
    // Host state then goes through getChunk and setChunk, served by GetState and SetState below.
    wrapper->programsAreChunks(true);
}

// Deletes the effect the wrapper was given; the wrapper's destructor calls this and then clears
// its pointer.
void EffectDestroy(VUvAZ* wrapper) { delete EffectOf(wrapper); }

void EffectOpen(VUvAZ* wrapper) {
    if (TMorva* effect = EffectOf(wrapper)) effect->Reset();
}

// Resumes, restores, saves, editor idles and paints never come inside a
// block: each is a chance to bring in what the settings need before the
// audio thread writes it, be the change theirs (a restore, an editor press)
// or automation's on the audio thread.
void EffectResume(VUvAZ* wrapper) {
    if (TMorva* effect = EffectOf(wrapper)) {
        effect->InitAndSlider();
        effect->PrepareForSettings();
    }
}

void EffectIdle(VUvAZ* wrapper) {
    if (TMorva* effect = EffectOf(wrapper)) {
        effect->IdleRedraw();
        effect->PrepareForSettings();
    }
}

void EffectDraw(VUvAZ* wrapper, std::int32_t width, std::int32_t height) {
    if (TMorva* effect = EffectOf(wrapper)) {
        effect->OnGfx();  // where the editor's presses change settings
        effect->PrepareForSettings();
    }
}

std::int32_t EffectGetVendorVersion(VUvAZ* wrapper) {
    const TMorva* effect = EffectOf(wrapper);
    return effect ? effect->vendorVersion : 0;
}

// These three getters return false for a missing effect or buffer and leave the buffer alone;
// otherwise the text is cut to its cap, so a 40-character effect name keeps 31 characters plus the
// terminator.
bool EffectGetVendorString(VUvAZ* wrapper, char* text) {
    const TMorva* effect = EffectOf(wrapper);
    if (!effect || !text) return false;
    CopyText(text, effect->vendorString, kVendorStringCapacity);
    return true;
}

bool EffectGetProductString(VUvAZ* wrapper, char* text) {
    const TMorva* effect = EffectOf(wrapper);
    if (!effect || !text) return false;
    CopyText(text, effect->productString, kProductStringCapacity);
    return true;
}

bool EffectGetEffectName(VUvAZ* wrapper, char* text) {
    const TMorva* effect = EffectOf(wrapper);
    if (!effect || !text) return false;
    CopyText(text, effect->effectName, kEffectNameCapacity);
    return true;
}

void EffectGetProgramName(VUvAZ* wrapper, char* text) {
    // CopyText ignores a null buffer, and the wrapper only passes non-null ones.
    if (const TMorva* effect = EffectOf(wrapper)) CopyText(text, effect->programName, kProgramNameCapacity);
}

void EffectSetProgramName(VUvAZ* wrapper, const char* text) {
    TMorva* effect = EffectOf(wrapper);
    // A null text leaves the stored name as it was.
    if (effect && text) effect->programName = text;
}

// No named programs: every category and index gets false.
bool EffectGetProgramNameIndexed(VUvAZ*, std::int32_t, std::int32_t, char*) { return false; }

void EffectProcessReplacing(VUvAZ* wrapper, float** inputs, float** outputs, std::int32_t frames) {
    if (TMorva* effect = EffectOf(wrapper)) effect->ProcessReplacing(inputs, outputs, frames);
}

void EffectProcessDoubleReplacing(VUvAZ* wrapper, double** inputs, double** outputs, std::int32_t frames) {
    if (TMorva* effect = EffectOf(wrapper)) effect->ProcessDoubleReplacing(inputs, outputs, frames);
}

// The isPreset flag is ignored, so presets and banks share one format. A chunk holding only the
// marker comes back as 0 bytes with data unset; otherwise data points into the effect's serial
// channel.
std::int32_t EffectGetChunk(VUvAZ* wrapper, void** data, bool) {
    TMorva* effect = EffectOf(wrapper);
    if (!effect) return 0;
    effect->PrepareForSettings();
    return static_cast<std::int32_t>(effect->GetState(data));
}

std::int32_t EffectSetChunk(VUvAZ* wrapper, void* data, std::int32_t byteSize, bool) {
    TMorva* effect = EffectOf(wrapper);
    // Missing data or a negative size reports the size as taken without touching the effect.
    if (!effect || !data || byteSize < 0) return byteSize;
    // SetState reports the full byte count on every path, even when the marker does not match.
    const auto taken = static_cast<std::int32_t>(effect->SetState(data, static_cast<std::uint32_t>(byteSize)));
    effect->PrepareForSettings();
    return taken;
}

}  // namespace

TVeSTCallbacks MakeEffectCallbacks() {
    // Value-initialised, so any slot not assigned below stays null and the wrapper skips it.
    TVeSTCallbacks table{};
    table.EffectCreate = EffectCreate;
    table.EffectDestroy = EffectDestroy;
    table.EffectOpen = EffectOpen;
    // Suspend and close reach OnSuspend / OnClose, which this effect keeps empty.
    table.EffectSuspend = nullptr;
    table.EffectResume = EffectResume;
    table.EffectIdle = EffectIdle;
    table.EffectClose = nullptr;
    table.EffectDraw = EffectDraw;
    table.EffectMouseDown = EffectMouseDown;
    table.EffectMouseUp = EffectMouseUp;
    table.EffectMouseMoved = EffectMouseMoved;
    table.EffectKeyDown = nullptr;  // keys are ignored
    table.EffectKeyUp = nullptr;
    table.EffectGetVendorVersion = EffectGetVendorVersion;
    table.EffectGetVendorString = EffectGetVendorString;
    table.EffectGetProductString = EffectGetProductString;
    table.EffectGetEffectName = EffectGetEffectName;
    table.EffectGetProgramName = EffectGetProgramName;
    table.EffectSetProgramName = EffectSetProgramName;
    table.EffectGetProgramNameIndexed = EffectGetProgramNameIndexed;
    table.EffectGetParameter = EffectGetParameter;
    table.EffectSetParameter = EffectSetParameter;
    table.EffectGetParameterName = EffectGetParameterName;
    table.EffectGetParameterLabel = EffectGetParameterLabel;
    table.EffectGetParameterDisplay = EffectGetParameterDisplay;
    table.EffectProcessReplacing = EffectProcessReplacing;
    table.EffectProcessDoubleReplacing = EffectProcessDoubleReplacing;
    table.EffectGetChunk = EffectGetChunk;
    table.EffectSetChunk = EffectSetChunk;
    return table;
}

// The table of plain functions that binds the generic wrapper to one effect
// class. Every entry takes the wrapper first; a null entry is skipped.
#pragma once

#include <cstdint>

// Entries only take pointers to the wrapper, so a forward declaration is enough.
class VUvAZ;

// Holds nothing but function pointers; the size check at the end counts on that.
struct TVeSTCallbacks {
    void (*EffectCreate)(VUvAZ* wrapper);
    void (*EffectDestroy)(VUvAZ* wrapper);
    void (*EffectOpen)(VUvAZ* wrapper);
    void (*EffectSuspend)(VUvAZ* wrapper);
    void (*EffectResume)(VUvAZ* wrapper);
    void (*EffectIdle)(VUvAZ* wrapper);
    void (*EffectClose)(VUvAZ* wrapper);
    void (*EffectDraw)(VUvAZ* wrapper, std::int32_t width, std::int32_t height);
    void (*EffectMouseDown)(VUvAZ* wrapper, double x, double y, std::int32_t buttons);
    void (*EffectMouseUp)(VUvAZ* wrapper, double x, double y, std::int32_t buttons);
    void (*EffectMouseMoved)(VUvAZ* wrapper, double x, double y, std::int32_t buttons);
    bool (*EffectKeyDown)(VUvAZ* wrapper, std::int32_t character, std::int32_t modifiers, std::int32_t virtualKey);
    bool (*EffectKeyUp)(VUvAZ* wrapper, std::int32_t character, std::int32_t modifiers, std::int32_t virtualKey);
    std::int32_t (*EffectGetVendorVersion)(VUvAZ* wrapper);
    // The string getters write into `text` without being told its length, so each entry must keep
    // to the buffer size its caller provides.
    bool (*EffectGetVendorString)(VUvAZ* wrapper, char* text);
    bool (*EffectGetProductString)(VUvAZ* wrapper, char* text);
    bool (*EffectGetEffectName)(VUvAZ* wrapper, char* text);
    void (*EffectGetProgramName)(VUvAZ* wrapper, char* text);
    void (*EffectSetProgramName)(VUvAZ* wrapper, const char* text);
    bool (*EffectGetProgramNameIndexed)(VUvAZ* wrapper, std::int32_t category, std::int32_t index, char* text);
    float (*EffectGetParameter)(VUvAZ* wrapper, std::int32_t index);
    void (*EffectSetParameter)(VUvAZ* wrapper, std::int32_t index, float value);
    void (*EffectGetParameterName)(VUvAZ* wrapper, std::int32_t index, char* text);
    void (*EffectGetParameterLabel)(VUvAZ* wrapper, std::int32_t index, char* text);
    void (*EffectGetParameterDisplay)(VUvAZ* wrapper, std::int32_t index, char* text);
    // The float and double entries get one buffer pointer per channel for inputs and outputs, each
    // holding `frames` samples.
    void (*EffectProcessReplacing)(VUvAZ* wrapper, float** inputs, float** outputs, std::int32_t frames);
    void (*EffectProcessDoubleReplacing)(VUvAZ* wrapper, double** inputs, double** outputs, std::int32_t frames);
    // isPreset tells a single program's chunk from a whole bank's; GetChunk hands back the chunk
    // through `data` and returns its byte size.
    std::int32_t (*EffectGetChunk)(VUvAZ* wrapper, void** data, bool isPreset);
    std::int32_t (*EffectSetChunk)(VUvAZ* wrapper, void* data, std::int32_t byteSize, bool isPreset);
};

// Adding, removing or widening an entry without updating this count stops the build; it assumes
// every function pointer has the size of void*.
static_assert(sizeof(TVeSTCallbacks) == 29 * sizeof(void*), "the table has 29 entries");

/*
 * Turns the effect's drawing calls into calls on the open editor's draw context: colours, draw
 * mode, lines, rectangles, text and fonts. Each call first looks up the context through the
 * wrapper's editor and returns false, or 0 for string width, when there is none, so drawing
 * without an open editor does nothing. Font descriptions are kept in the wrapper's font cache, one
 * per family name matched without regard to ASCII case, and each later selection of that family
 * reuses the same description with its own size and style.
 */
#include "runtime/DrawingFunctions.h"

#include <cctype>
#include <cstring>

#include "gfx/VUvAZEditor.h"
#include "gui/CDrawContext.h"
#include "gui/CFontDesc.h"
#include "shell/EditorFunctions.h"
#include "shell/VUvAZ.h"

namespace {

// Null when the wrapper has no editor or that editor has no draw context.
CDrawContext* ContextOf(VUvAZ* wrapper) {
    const VUvAZEditor* editor = EditorOf(wrapper);
    return editor ? editor->drawContext() : nullptr;
}

// Each channel keeps only its low 8 bits: 300 becomes 44, 256 becomes 0 and -1 becomes 255.
CColor Color(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
    return {static_cast<std::uint8_t>(red & 0xff), static_cast<std::uint8_t>(green & 0xff),
            static_cast<std::uint8_t>(blue & 0xff), static_cast<std::uint8_t>(alpha & 0xff)};
}

// Lengths must match first, so "Arial" matches "arial" but not "Arial "; only bytes below 128 fold
// case.
bool SameFamily(const std::string& cached, const char* family) {
    const std::size_t length = std::strlen(family);
    if (cached.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const auto a = static_cast<unsigned char>(cached[i]);
        const auto b = static_cast<unsigned char>(family[i]);
        // ASCII only: bytes of UTF-8 sequences compare as they are.
        if (a != b && !(a < 128 && b < 128 && std::tolower(a) == std::tolower(b))) return false;
    }
    return true;
}

// The newest description of the family, made (size 0, regular) if there is none.
CFontDesc* CachedFont(VUvAZ& wrapper, const char* family) {
    std::vector<CFontDesc*>& cache = wrapper.fontCache;
    // Searching from the back makes the most recently added matching entry win; null entries are
    // skipped.
    for (auto it = cache.rbegin(); it != cache.rend(); ++it)
        if (*it && SameFamily((*it)->getName(), family)) return *it;
    // Made with size 0 and regular face because VeSTSelectFont hands size and style to the context
    // separately, so one entry serves every size and style of the family.
    cache.push_back(new CFontDesc(family, 0, kNormalFace));
    return cache.back();
}

}  // namespace

// Only mode 3 turns the context's draw mode on; every other value, 0 and negatives included, turns
// it off.
bool VeSTSetDrawMode(VUvAZ* wrapper, std::int32_t mode) {
    CDrawContext* context = ContextOf(wrapper);
    if (!context) return false;
    context->setDrawMode(mode == 3);
    return true;
}

bool VeSTSetFontColor(VUvAZ* wrapper, std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
    CDrawContext* context = ContextOf(wrapper);
    if (!context) return false;
    context->setFontColor(Color(red, green, blue, alpha));
    return true;
}

bool VeSTSetFillColor(VUvAZ* wrapper, std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
    CDrawContext* context = ContextOf(wrapper);
    if (!context) return false;
    context->setFillColor(Color(red, green, blue, alpha));
    return true;
}

bool VeSTSetFrameColor(VUvAZ* wrapper, std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
    CDrawContext* context = ContextOf(wrapper);
    if (!context) return false;
    context->setFrameColor(Color(red, green, blue, alpha));
    return true;
}

// Returns 0 both without a context and for null text.
double VeSTStringWidth(VUvAZ* wrapper, const char* text) {
    CDrawContext* context = ContextOf(wrapper);
    if (!context || !text) return 0;
    return context->getStringWidth(text);
}

bool VeSTMoveTo(VUvAZ* wrapper, double x, double y) {
    CDrawContext* context = ContextOf(wrapper);
    if (!context) return false;
    context->moveTo({x, y});
    return true;
}

// The line starts at the point left by the last MoveTo or LineTo on the same context.
bool VeSTLineTo(VUvAZ* wrapper, double x, double y) {
    CDrawContext* context = ContextOf(wrapper);
    if (!context) return false;
    context->lineTo({x, y});
    return true;
}

// The style number reaches drawRect unchanged.
bool VeSTDrawRect(VUvAZ* wrapper, double left, double top, double right, double bottom, std::int32_t style) {
    CDrawContext* context = ContextOf(wrapper);
    if (!context) return false;
    context->drawRect({left, top, right, bottom}, style);
    return true;
}

bool VeSTDrawString(VUvAZ* wrapper, const char* text, double left, double top, double right, double bottom, bool,
                    std::int32_t alignment) {
    CDrawContext* context = ContextOf(wrapper);
    // Null text returns false without touching the context.
    if (!context || !text) return false;
    context->drawString(text, {left, top, right, bottom}, alignment);
    return true;
}

bool VeSTSelectFont(VUvAZ* wrapper, const char* family, std::int32_t size, std::int32_t style) {
    CDrawContext* context = ContextOf(wrapper);
    if (!context || !family) return false;
    // *wrapper is dereferenced only after ContextOf found a context through it, which needs a
    // non-null wrapper.
    context->setFont(CachedFont(*wrapper, family), size, style);
    return true;
}

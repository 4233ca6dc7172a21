/*
 * Implements the bitmap calls behind the editor's image table: a holder wraps a decoded PNG,
 * loaded from the embedded resource with the given number or from a file path, and drawn into the
 * open editor's draw context. Each load first empties the holder, so a failed load leaves it
 * without a bitmap and its width and height read 0.
 */
#include "runtime/BitmapFunctions.h"

#include <cstddef>

#include "gfx/ResourceImages.h"
#include "gfx/VUvAZEditor.h"
#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"
#include "gui/ResourceStream.h"
#include "shell/EditorFunctions.h"

namespace {

// Keeps a decoded image only when it has pixels.
bool Keep(BitmapHolder& holder, SharedPointer<CBitmap> bitmap) {
    // A failed decode or an image without pixels returns false, leaving the holder as the caller
    // emptied it.
    if (!bitmap || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0) return false;
    holder.bitmap = std::move(bitmap);
    return true;
}

}  // namespace

BitmapHolder* VeSTBitmapNew() { return new BitmapHolder; }

void VeSTBitmapFree(BitmapHolder* holder) { delete holder; }

bool VeSTBitmapLoadResource(BitmapHolder* holder, std::int32_t number) {
    if (!holder) return false;
    holder->bitmap = {};
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    // No embedded image under this number: false, holder stays empty.
    if (!LoadResourceImageBytes(number, data, size)) return false;
    // The decoder reads the resource in place, through a read-only stream.
    ResourceStream stream(data, size);
    return Keep(*holder, CBitmap::decodePNG(stream));
}

bool VeSTBitmapLoadFile(BitmapHolder* holder, const char* path) {
    if (!holder) return false;
    holder->bitmap = {};
    if (!path) return false;
    return Keep(*holder, CBitmap::loadPNGFile(path));
}

// 0 for a null holder or one without a bitmap, which is how a failed load shows as a 0 by 0 image.
double VeSTBitmapWidth(const BitmapHolder* holder) { return holder && holder->bitmap ? holder->bitmap->getWidth() : 0; }

double VeSTBitmapHeight(const BitmapHolder* holder) {
    return holder && holder->bitmap ? holder->bitmap->getHeight() : 0;
}

bool VeSTBitmapDraw(BitmapHolder* holder, VUvAZ* wrapper, double left, double top, double right, double bottom,
                    double sourceX, double sourceY) {
    const VUvAZEditor* editor = EditorOf(wrapper);
    CDrawContext* context = editor ? editor->drawContext() : nullptr;
    // Draws only with a loaded bitmap and an editor that has a draw context; otherwise returns
    // false.
    if (!holder || !holder->bitmap || !context) return false;
    context->drawBitmap(holder->bitmap.get(), {left, top, right, bottom}, {sourceX, sourceY});
    return true;
}

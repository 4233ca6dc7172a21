// The wrapper's bitmap functions: a holder is a heap cell that holds one
// reference to a bitmap, or none. Every function accepts a null holder and
// then does nothing (answering false or 0).
#pragma once

#include <cstdint>
#include <memory>

#include "gui/CBitmap.h"

class VUvAZ;

struct BitmapHolder {
    SharedPointer<CBitmap> bitmap;
};

// A new holder holding nothing.
BitmapHolder* VeSTBitmapNew();
// Releases the held bitmap and frees the holder.
void VeSTBitmapFree(BitmapHolder* holder);

// Both first let go of the held bitmap, then load; true with a bitmap of at
// least 1 x 1 pixel in the holder, false (holding nothing) for a missing,
// corrupt or empty image. The resource is the plug-in's own picture of that
// number; the file is a PNG.
bool VeSTBitmapLoadResource(BitmapHolder* holder, std::int32_t number);
bool VeSTBitmapLoadFile(BitmapHolder* holder, const char* path);

// The held bitmap's size in pixels; 0 when the holder holds nothing.
double VeSTBitmapWidth(const BitmapHolder* holder);
double VeSTBitmapHeight(const BitmapHolder* holder);

// Draws the area of the bitmap starting at the source point, of the
// rectangle's size, unscaled at the rectangle's corner. True only when the
// holder, its bitmap, the wrapper and a draw context are all there.
bool VeSTBitmapDraw(BitmapHolder* holder, VUvAZ* wrapper, double left, double top, double right, double bottom,
                    double sourceX, double sourceY);

// Owning pointer for a holder, released with VeSTBitmapFree.
struct BitmapHolderRelease {
    void operator()(BitmapHolder* holder) const { VeSTBitmapFree(holder); }
};
using OwnedBitmapHolder = std::unique_ptr<BitmapHolder, BitmapHolderRelease>;

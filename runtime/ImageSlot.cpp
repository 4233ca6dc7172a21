// Loading the editor's pictures into the image table on first use.
#include <string>

#include "runtime/CMorvaGraphics.h"
#include "runtime/Platform.h"

namespace {

// Starts the entry over with an empty holder; a holder that stays empty
// marks a load that failed.
void Renew(ImageEntry& entry) {
    entry.holder.reset(VeSTBitmapNew());
    entry.width = 0;
    entry.height = 0;
}

void TakeSize(ImageEntry& entry) {
    entry.width = VeSTBitmapWidth(entry.holder.get());
    entry.height = VeSTBitmapHeight(entry.holder.get());
}

}  // namespace

ImageEntry& CMorvaGraphics::ImageSlot(std::int32_t key) {
    ImageEntry& entry = images[key];
    if (entry.holder || !HasFileName(key)) return entry;

    Renew(entry);
    if (VeSTBitmapLoadResource(entry.holder.get(), key)) {
        TakeSize(entry);
        return entry;
    }
    const std::string path = ResolvePath(fileNames.at(key));
    Renew(entry);
    if (VeSTBitmapLoadFile(entry.holder.get(), path.c_str()))
        TakeSize(entry);
    else
        WriteLog("Unable to load: " + path);
    return entry;
}

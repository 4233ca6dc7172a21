// The editor's image decoder with arbitrary PNG-like bytes along all three
// ways a picture comes in: from memory, through the stream the embedded
// resources are read with, and through VeSTBitmapLoadFile (the fall-back
// pictures beside the plug-in are files anyone can replace). A picture either
// decodes to a size within the limits with every pixel readable, or to
// nothing; all three agree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/FuzzHost.h"
#include "gui/CBitmap.h"
#include "gui/ResourceStream.h"
#include "runtime/BitmapFunctions.h"

namespace {

const std::string& ScratchFile() {
    static const std::string path = [] {
        std::string name = "/tmp/spindrel-fuzz-png-" + std::to_string(::getpid()) + ".png";
        std::atexit([] { std::remove(ScratchFile().c_str()); });
        return name;
    }();
    return path;
}

// stb_image colours a palette index past the end of the palette with
// whatever its palette array held before (it is not cleared), so only such
// pictures may differ in colour between paths; presence and size never.
bool PaletteImage(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kColourType = 25;  // signature 8, chunk header 8, width 4, height 4, depth 1
    return size > kColourType && data[kColourType] == 3;
}

std::vector<std::uint8_t> Pixels(const SharedPointer<CBitmap>& bitmap) {
    const std::size_t bytes = std::size_t(bitmap->getWidth()) * std::size_t(bitmap->getHeight()) * 4;
    return std::vector<std::uint8_t>(bitmap->pixels(), bitmap->pixels() + bytes);
}

void Same(const SharedPointer<CBitmap>& other, const SharedPointer<CBitmap>& fromMemory, bool comparePixels,
          const char* what) {
    Require(bool(other) == bool(fromMemory), what);
    if (!fromMemory) return;
    Require(other->getWidth() == fromMemory->getWidth() && other->getHeight() == fromMemory->getHeight(), what);
    Require(!comparePixels || Pixels(other) == Pixels(fromMemory), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SharedPointer<CBitmap> fromMemory = CBitmap::decodePNG(data, size);
    if (fromMemory) {
        const int width = fromMemory->getWidth();
        const int height = fromMemory->getHeight();
        Require(width > 0 && height > 0 && width <= CBitmap::kMaxSide && height <= CBitmap::kMaxSide,
                "a decoded picture has a size within the limits");
        Require(std::int64_t{width} * height <= CBitmap::kMaxPixels, "a decoded picture has few enough pixels");
    }
    const bool comparePixels = !PaletteImage(data, size);

    ResourceStream stream(data, size);
    Same(CBitmap::decodePNG(stream), fromMemory, comparePixels, "the stream path decodes what memory decodes");

    {
        std::ofstream file(ScratchFile(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const OwnedBitmapHolder holder(VeSTBitmapNew());
    const bool loaded = VeSTBitmapLoadFile(holder.get(), ScratchFile().c_str());
    Require(loaded == bool(holder->bitmap), "a file load reports what it holds");
    Same(holder->bitmap, fromMemory, comparePixels, "the file path decodes what memory decodes");
    return 0;
}

// The editor's image decoder with arbitrary PNG-like bytes, from memory and
// through the file path (the fall-back pictures beside the plug-in are files
// anyone can replace). A picture either decodes to a size within the limits
// with every pixel readable, or to nothing; both paths agree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <unistd.h>

#include "fuzz/FuzzHost.h"
#include "gui/CBitmap.h"

namespace {

const std::string& ScratchFile() {
    static const std::string path = [] {
        std::string name = "/tmp/spindrel-fuzz-png-" + std::to_string(::getpid()) + ".png";
        std::atexit([] { std::remove(ScratchFile().c_str()); });
        return name;
    }();
    return path;
}

unsigned Checksum(const SharedPointer<CBitmap>& bitmap) {
    const std::size_t bytes = std::size_t(bitmap->getWidth()) * std::size_t(bitmap->getHeight()) * 4;
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) sum = sum * 31 + bitmap->pixels()[i];
    return sum;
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

    {
        std::ofstream file(ScratchFile(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const SharedPointer<CBitmap> fromFile = CBitmap::loadPNGFile(ScratchFile());
    Require(bool(fromFile) == bool(fromMemory), "the file path decodes what memory decodes");
    if (fromMemory) {
        Require(fromFile->getWidth() == fromMemory->getWidth() && fromFile->getHeight() == fromMemory->getHeight(),
                "both paths give the same size");
        Require(Checksum(fromFile) == Checksum(fromMemory), "both paths give the same pixels");
    }
    return 0;
}

#include "gui/CBitmap.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gui/ResourceStream.h"

namespace {

// stb_image reads bytes it never wrote from some damaged deflate data (a
// distance code of 30 or 31 copies the very byte it is about to write).
// Zero-filled buffers make such a picture decode the same every time
// instead of depending on what the heap held before.
void* zeroedAllocate(std::size_t size) { return std::calloc(1, size); }

void* zeroedReallocate(void* block, std::size_t oldSize, std::size_t newSize) {
    void* grown = std::realloc(block, newSize);
    if (grown && newSize > oldSize) std::memset(static_cast<char*>(grown) + oldSize, 0, newSize - oldSize);
    return grown;
}

}  // namespace

// Only PNG is shipped, and decoding works from memory so stdio stays out.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS CBitmap::kMaxSide
#define STBI_MALLOC(size) zeroedAllocate(size)
#define STBI_REALLOC_SIZED(block, oldSize, newSize) zeroedReallocate(block, oldSize, newSize)
#define STBI_FREE(block) std::free(block)
#include "stb_image.h"

namespace {

bool acceptableSize(int width, int height) {
    return width > 0 && height > 0 && width <= CBitmap::kMaxSide && height <= CBitmap::kMaxSide &&
           std::int64_t{width} * height <= CBitmap::kMaxPixels;
}

// Two kinds of damage stb_image mishandles are refused before decoding, by
// walking the chunk headers up to IEND: a chunk whose stated length runs past
// the end of the data (stb reserves the stated length for image data, so a
// 60-byte file could make it allocate 2 GB), and an empty image-data chunk
// (IDAT; stb copies an empty first one out of a null buffer, which is
// undefined behaviour). Encoders write neither.
bool hasDamagedChunks(ResourceStream& stream) {
    stream.Reset();
    unsigned char header[8];
    if (!stream.Read(header, sizeof header)) return false;  // the signature; stb judges it
    while (stream.Read(header, sizeof header)) {
        const std::uint32_t length =
            std::uint32_t{header[0]} << 24 | std::uint32_t{header[1]} << 16 | std::uint32_t{header[2]} << 8 | header[3];
        if (std::memcmp(header + 4, "IEND", 4) == 0) return false;
        const bool imageData = std::memcmp(header + 4, "IDAT", 4) == 0;
        if ((imageData && length == 0) || std::uint64_t{length} + 4 > stream.Remaining()) return true;
        // The last chunk before the end of the data: stb judges what follows.
        if (!stream.Seek(std::int64_t{length} + 4, ResourceStream::Origin::Current)) return false;
    }
    return false;
}

}  // namespace

CBitmap::CBitmap(int width, int height, std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

SharedPointer<CBitmap> CBitmap::fromPixels(int width, int height, const std::uint8_t* rgba) {
    if (!rgba || !acceptableSize(width, height)) return {};
    std::vector<std::uint8_t> pixels(rgba, rgba + std::size_t(width) * std::size_t(height) * 4);
    return SharedPointer<CBitmap>::adopt(new CBitmap(width, height, std::move(pixels)));
}

SharedPointer<CBitmap> CBitmap::decodePNG(const unsigned char* data, std::size_t size) {
    if (!data || size == 0 || size > std::size_t(INT_MAX)) return {};
    const int length = int(size);
    ResourceStream chunks(data, size);
    if (hasDamagedChunks(chunks)) return {};

    // Check the header first so a lying size never reaches the allocator.
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return {};
    if (!acceptableSize(width, height)) return {};

    stbi_uc* decoded = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!decoded) return {};
    SharedPointer<CBitmap> bitmap = fromPixels(width, height, decoded);
    stbi_image_free(decoded);
    return bitmap;
}

namespace {

ResourceStream& StreamOf(void* user) { return *static_cast<ResourceStream*>(user); }

// The decoder asks for whole buffers; near the end it gets what is left.
int ReadFromStream(void* user, char* data, int size) {
    ResourceStream& stream = StreamOf(user);
    const std::size_t count = std::min<std::size_t>(size > 0 ? std::size_t(size) : 0, stream.Remaining());
    return stream.Read(reinterpret_cast<unsigned char*>(data), count) ? int(count) : 0;
}

// A skip to or past the end leaves the stream exhausted.
void SkipInStream(void* user, int count) {
    ResourceStream& stream = StreamOf(user);
    if (stream.Seek(count, ResourceStream::Origin::Current)) return;
    if (count < 0) return;
    unsigned char scratch[256];
    while (stream.Remaining() > 0) stream.Read(scratch, std::min(sizeof scratch, stream.Remaining()));
}

int StreamAtEnd(void* user) { return StreamOf(user).Remaining() == 0 ? 1 : 0; }

const stbi_io_callbacks kStreamCallbacks = {&ReadFromStream, &SkipInStream, &StreamAtEnd};

}  // namespace

SharedPointer<CBitmap> CBitmap::decodePNG(ResourceStream& stream) {
    if (hasDamagedChunks(stream)) return {};
    // Check the header first so a lying size never reaches the allocator.
    stream.Reset();
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_callbacks(&kStreamCallbacks, &stream, &width, &height, &channels)) return {};
    if (!acceptableSize(width, height)) return {};

    stream.Reset();
    stbi_uc* decoded = stbi_load_from_callbacks(&kStreamCallbacks, &stream, &width, &height, &channels, 4);
    if (!decoded) return {};
    SharedPointer<CBitmap> bitmap = fromPixels(width, height, decoded);
    stbi_image_free(decoded);
    return bitmap;
}

SharedPointer<CBitmap> CBitmap::loadPNGFile(const std::string& path) {
    // Plain stdio: a folder or an unreadable file is a read error, never an
    // exception that could reach a host.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= kMaxFileBytes)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(file) != 0 || bytes.size() > kMaxFileBytes;
    std::fclose(file);
    if (failed) return {};
    return decodePNG(bytes.data(), bytes.size());
}

// The pictures as a table compiled into the library (platforms without
// resource scripts).
#include "gfx/ResourceImages.h"

#include "resources/EmbeddedImages.h"

bool LoadResourceImageBytes(int number, const unsigned char*& data, std::size_t& size) {
    const EmbeddedFile* image = FindEmbeddedImage(number);
    if (!image || !image->data) return false;
    data = image->data;
    size = image->size;
    return true;
}

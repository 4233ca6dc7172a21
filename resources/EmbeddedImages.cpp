/*
 * Finds image number n by walking the table to its null-named end.
 */
#include "resources/EmbeddedImages.h"

const EmbeddedFile* FindEmbeddedImage(int number) {
    if (number < 0) return nullptr;
    for (int i = 0; kEmbeddedImages[i].name; ++i)
        if (i == number) return &kEmbeddedImages[i];
    return nullptr;
}

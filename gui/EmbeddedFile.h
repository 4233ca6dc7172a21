// A file carried inside the library, produced at build time by embed_files().
#pragma once

#include <cstddef>

struct EmbeddedFile {
    const char* name;  // bare file name; null ends a table
    const unsigned char* data;
    std::size_t size;
};

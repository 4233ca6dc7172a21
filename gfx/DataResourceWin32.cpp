#include "gfx/DataResourceWin32.h"

DataResource FindDataResource(HMODULE module, int number) {
    // MAKEINTRESOURCE keeps only the low 16 bits: 65536 would find resource 0.
    if (number < 0 || number > 0xFFFF) return {};
    const HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(number), "DATA");
    if (!info) return {};
    const DWORD size = SizeofResource(module, info);
    const HGLOBAL loaded = LoadResource(module, info);
    // Resource memory is part of the mapped module: nothing to unlock or free.
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || size == 0) return {};
    return {static_cast<const unsigned char*>(bytes), size};
}

// Where the editor's pictures live inside the plug-in: the bytes of the PNG
// numbered `number` (0 to 5), found without copying. They stay valid while
// the plug-in is loaded. False, leaving the outputs alone, for any other
// number.
#pragma once

#include <cstddef>

bool LoadResourceImageBytes(int number, const unsigned char*& data, std::size_t& size);

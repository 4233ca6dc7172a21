// PNG encoding of an RGBA frame, for screenshots and image fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixels are width * height * 4 bytes (R, G, B, A), row-major. An empty
// result or false means the frame could not be encoded or written.
std::vector<std::uint8_t> encodePNG(int width, int height, const std::uint8_t* rgba);
bool writePNG(const std::string& path, int width, int height, const std::uint8_t* rgba);

// Text between the effect's 8-bit strings and VST 3's fixed UTF-16 and 8-bit
// arrays. Every copy is cut to fit and always terminated; the effect's texts
// are ASCII, so each byte becomes one unit.
#pragma once

#include <cstddef>
#include <string>

#include "vst3/Types.h"

void CopyToUtf16(Steinberg::char16* destination, std::size_t capacity, const std::string& text);
void CopyToChars(Steinberg::char8* destination, std::size_t capacity, const std::string& text);
// The units up to the terminator or `capacity`; those outside ASCII become '?'.
std::string FromUtf16(const Steinberg::char16* text, std::size_t capacity);

template <std::size_t N>
void CopyToUtf16(Steinberg::char16 (&destination)[N], const std::string& text) {
    CopyToUtf16(destination, N, text);
}

template <std::size_t N>
void CopyToChars(Steinberg::char8 (&destination)[N], const std::string& text) {
    CopyToChars(destination, N, text);
}

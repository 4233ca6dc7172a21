// Walks a NUL-terminated UTF-8 string one code point at a time. Malformed
// input (stray or missing continuation bytes, overlong forms, surrogates,
// values past U+10FFFF) yields U+FFFD for each maximal bad run of bytes and
// decoding carries on after it.
#pragma once

namespace gui {

constexpr char32_t kReplacementCharacter = 0xFFFD;

class Utf8Decoder {
public:
    explicit Utf8Decoder(const char* text) : next_(reinterpret_cast<const unsigned char*>(text)) {}

    // False at the end of the string (or for a null string).
    bool next(char32_t& codePoint);

private:
    const unsigned char* next_;
};

}  // namespace gui

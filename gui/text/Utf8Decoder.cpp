#include "gui/text/Utf8Decoder.h"

namespace gui {

bool Utf8Decoder::next(char32_t& codePoint) {
    if (!next_ || *next_ == 0) return false;
    const unsigned char lead = *next_;
    if (lead < 0x80) {
        codePoint = lead;
        ++next_;
        return true;
    }

    // Length and the allowed range of the second byte, which is where
    // overlong forms, surrogates and values past U+10FFFF show up.
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }

    int used = 1;
    for (; used < length; ++used) {
        const unsigned char byte = next_[used];  // the NUL terminator fails this test
        if (byte < low || byte > high) break;
        value = (value << 6) | (byte & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    next_ += used;
    codePoint = (length != 0 && used == length) ? value : kReplacementCharacter;
    return true;
}

}  // namespace gui

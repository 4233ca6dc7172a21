// The font layer: the fonts the drawing section defines with SetFont, the
// one it selected last, and the height of one text line.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/CMorvaFiles.h"

struct FontEntry {
    std::string family;
    double size = 0;         // pixels
    std::int32_t flags = 0;  // 1 bold, 2 italic, 4 underline
};

class CMorvaFonts : public CMorvaFiles {
public:
    // Defines font number `font` from the family name under string number
    // `name`, a size (rules in runtime/FontRules.h) and style letters, and
    // selects it in the current draw context ("verdana" if the family can't
    // be selected). The table, fontIndex and textHeight change even when
    // nothing is drawing.
    void SetFont(double font, double name, double size, double flags);

    std::map<std::int32_t, FontEntry> fonts;
    double textHeight = 0;
    // An effect variable: the effect's Reset zeroes it with the rest.
    double fontIndex = 0;
};

// The font table the drawing section fills with SetFont, and the height of
// one text line.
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
    std::map<std::int32_t, FontEntry> fonts;
    double textHeight = 0;
};

// Texts addressed by number: the string table (the effect's constants, keys
// 10000 up) and the file-name table (declared image files, keys 0 up).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/CMorvaDescription.h"

class CMorvaStrings : public CMorvaDescription {
public:
    using StringTable = std::map<std::int32_t, std::string>;

    // The entry under the key the number names, created empty if absent.
    std::string& StringSlot(double number);
    std::string& FileNameSlot(double number);
    bool HasFileName(std::int32_t key) const;

    StringTable strings;
    StringTable fileNames;
};

/*
 * Looks up numbered texts. Both slot functions create an empty entry for a new key, while
 * HasFileName tests without creating one.
 */
#include "runtime/CMorvaStrings.h"

#include "runtime/IndexRule.h"

std::string& CMorvaStrings::StringSlot(double number) { return strings[NumberToIndex(number)]; }

std::string& CMorvaStrings::FileNameSlot(double number) { return fileNames[NumberToIndex(number)]; }

bool CMorvaStrings::HasFileName(std::int32_t key) const { return fileNames.count(key) != 0; }

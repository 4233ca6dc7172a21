/*
 * Maps Windows MK_ key-state flags onto the framework's button-word bits through a table, then
 * adds Alt and double-click, which the flags lack.
 */
#include "gui/win32/Win32ButtonWord.h"

namespace {

struct Bit {
    WPARAM key;
    std::int32_t word;
};

constexpr Bit kBits[] = {
    {MK_LBUTTON, 2},  {MK_MBUTTON, 4},    {MK_RBUTTON, 8},    {MK_SHIFT, 16},
    {MK_CONTROL, 32}, {MK_XBUTTON1, 256}, {MK_XBUTTON2, 512},
};

constexpr std::int32_t kAlt = 64;
constexpr std::int32_t kDoubleClick = 1024;

}  // namespace

// Example: MK_LBUTTON | MK_SHIFT with Alt down gives 2 | 16 | 64 = 82.
std::int32_t Win32ButtonWord(WPARAM keys, bool altDown, bool doubleClick) {
    std::int32_t word = 0;
    for (const Bit& bit : kBits)
        if (keys & bit.key) word |= bit.word;
    if (altDown) word |= kAlt;
    if (doubleClick) word |= kDoubleClick;
    return word;
}

// The framework's button word (gui/FrameBackend.h) for a Windows mouse
// message: the buttons held once the message has happened, Shift, Control,
// Alt, and the double-click bit.
#pragma once

#include <windows.h>

#include <cstdint>

// keys is the message's key-state word (MK_ flags, the low word of wParam);
// Alt is not among them and comes separately.
std::int32_t Win32ButtonWord(WPARAM keys, bool altDown, bool doubleClick);

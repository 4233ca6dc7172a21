// The framework's button word for an X pointer event: the buttons held once
// the event has happened, plus Shift, Control and Alt.
#pragma once

#include <cstdint>
#include <optional>

enum class PointerChange { Press, Release, Motion };

// Bits of the word, as the views receive it.
constexpr std::int32_t kWordLeft = 2;
constexpr std::int32_t kWordMiddle = 4;
constexpr std::int32_t kWordRight = 8;
constexpr std::int32_t kWordShift = 16;
constexpr std::int32_t kWordControl = 32;
constexpr std::int32_t kWordAlt = 64;
constexpr std::int32_t kWordExtra1 = 256;
constexpr std::int32_t kWordExtra2 = 512;

// state is the event's modifier and button mask (as before the event),
// button the X button number of a press or release (ignored for motion).
// Empty for presses and releases of the wheel (buttons 4 to 7), which the
// views don't take, and of buttons past 9, which the word has no bit for.
std::optional<std::int32_t> ButtonWord(unsigned int state, unsigned int button, PointerChange change);

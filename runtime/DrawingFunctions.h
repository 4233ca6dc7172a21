// The wrapper's drawing functions: what the effect's drawing operations call
// to reach the draw context of the editor's view. That context exists only
// while the view draws; at any other time, and with a null wrapper, every
// function does nothing and answers false (or 0).
#pragma once

#include <cstdint>

class VUvAZ;

// Mode 3 draws lines and shapes anti-aliased; any other mode, aliased.
bool VeSTSetDrawMode(VUvAZ* wrapper, std::int32_t mode);

// Colours as red, green, blue and opacity, each taken modulo 256.
bool VeSTSetFontColor(VUvAZ* wrapper, std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha);
bool VeSTSetFillColor(VUvAZ* wrapper, std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha);
bool VeSTSetFrameColor(VUvAZ* wrapper, std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha);

// Width of the text in the current font in pixels; -1 when no font is
// selected, 0 without a draw context or text.
double VeSTStringWidth(VUvAZ* wrapper, const char* text);

// A line from the line start to (x, y), which then becomes the line start.
bool VeSTMoveTo(VUvAZ* wrapper, double x, double y);
bool VeSTLineTo(VUvAZ* wrapper, double x, double y);

// Style 0 outline (frame colour), 1 filled (fill colour), 2 both.
bool VeSTDrawRect(VUvAZ* wrapper, double left, double top, double right, double bottom, std::int32_t style);

// One line of text in the font colour, aligned 0 left, 1 centred, 2 right
// and centred vertically; `opaque` is accepted and ignored.
bool VeSTDrawString(VUvAZ* wrapper, const char* text, double left, double top, double right, double bottom, bool opaque,
                    std::int32_t alignment);

// Selects a family at a pixel size and style (1 bold, 2 italic, 4 underline;
// one is drawn, underline first). Each family gets one font description in
// the wrapper's cache for the wrapper's life; families are told apart
// ignoring ASCII case. A family the editor doesn't carry still selects (a
// substitute draws it), so this is false only without wrapper or context.
bool VeSTSelectFont(VUvAZ* wrapper, const char* family, std::int32_t size, std::int32_t style);

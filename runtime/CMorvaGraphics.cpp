/*
 * Implements the drawing operations over the wrapper's functions. Each sets colour and draw mode
 * from the colour numbers, draws at or from the pen, and moves the pen so the next operation
 * continues there. Text and numbers share DrawLines, which splits on line feeds.
 */
#include "runtime/CMorvaGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/Conventions.h"
#include "runtime/DrawingColor.h"
#include "runtime/DrawingFunctions.h"

namespace {

constexpr std::int32_t kAntiAliased = 3;
constexpr std::int32_t kAliased = 0;
constexpr std::size_t kNumberBuffer = 256;
// A double's exact decimal expansion ends within this many decimals, so more
// change nothing but the time printf takes.
constexpr std::int32_t kMostDecimals = 1100;

// Turns a NaN or infinite image size into 0, so the drawn rectangle stays finite.
double Finite(double x) { return std::isfinite(x) ? x : 0.0; }

}  // namespace

void CMorvaGraphics::UseFontColor() {
    VeSTSetFontColor(wrapper, ColorByte(colorR), ColorByte(colorG), ColorByte(colorB), ColorByte(colorA));
    // Text is always drawn anti-aliased, whatever mode Line or FillRect left set.
    VeSTSetDrawMode(wrapper, kAntiAliased);
}

void CMorvaGraphics::DrawLines(const std::string& text) {
    std::size_t start = 0;
    double width = 0;
    for (;;) {
        const std::size_t feed = text.find('\n', start);
        const std::string line = text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        width = VeSTStringWidth(wrapper, line.c_str());
        // Every line starts at the same penX, in a box textHeight + 2 tall from penY.
        VeSTDrawString(wrapper, line.c_str(), penX, penY, penX + width, penY + textHeight + 2, false, 0);
        if (feed == std::string::npos) break;
        penY += textHeight;
        start = feed + 1;
    }
    // Only the last line's width moves the pen. "ab\ncd" leaves penY one textHeight lower and penX
    // advanced by the width of "cd". A trailing feed draws an empty last line and adds that line's
    // width.
    penX += width;
}

void CMorvaGraphics::DrawText(double text) {
    UseFontColor();
    const std::string copy = StringSlot(text);
    DrawLines(copy);
}

void CMorvaGraphics::DrawNumber(double value, double decimals) {
    UseFontColor();
    // The cap keeps a huge decimals argument from making snprintf expand digits that the 256-byte
    // buffer would cut anyway.
    const std::int32_t precision = std::min(NumberToIndex(decimals), kMostDecimals);
    char formatted[kNumberBuffer];
    // snprintf cuts a longer result short, always ending it with a zero.
    if (std::snprintf(formatted, sizeof formatted, "%.*f", precision, value) < 0) formatted[0] = '\0';
    DrawLines(formatted);
}

void CMorvaGraphics::Blit(double image, double, double, double sourceX, double sourceY) {
    const ImageEntry& slot = ImageSlot(NumberToIndex(image));
    const double width = Finite(slot.width);
    const double height = Finite(slot.height);
    const double left = penX, top = penY, right = penX + width, bottom = penY + height;
    // When the bitmap draw fails, the image's rectangle is filled red and "ERROR" is centred in
    // yellow.
    if (VeSTBitmapDraw(slot.holder.get(), wrapper, left, top, right, bottom, sourceX, sourceY)) return;
    VeSTSetFillColor(wrapper, 255, 0, 0, 255);
    VeSTDrawRect(wrapper, left, top, right, bottom, 1);
    VeSTSetFontColor(wrapper, 255, 255, 0, 255);
    VeSTDrawString(wrapper, "ERROR", left, top, right, bottom, false, 1);
}

void CMorvaGraphics::Line(double x1, double y1, double x2, double y2, double smooth) {
    VeSTSetFrameColor(wrapper, ColorByte(colorR), ColorByte(colorG), ColorByte(colorB), ColorByte(colorA));
    // A NaN switch fails the comparison and draws smooth.
    VeSTSetDrawMode(wrapper, smooth < 0.5 ? kAliased : kAntiAliased);
    VeSTMoveTo(wrapper, x1, y1);
    penY = y2;
    penX = x2;
    VeSTLineTo(wrapper, x2, y2);
}

void CMorvaGraphics::FillRect(double x, double y, double w, double h) {
    // The pen goes through Store, so a non-finite corner becomes 0, and the drawn far corner is
    // the floored pen. With x 1.5 and w 2, the pen is 3.5 and the rectangle spans 1 to 3.
    Store(penX, x + w);
    Store(penY, y + h);
    VeSTSetFillColor(wrapper, ColorByte(colorR), ColorByte(colorG), ColorByte(colorB), ColorByte(colorA));
    VeSTSetDrawMode(wrapper, kAliased);
    VeSTDrawRect(wrapper, std::floor(x), std::floor(y), std::floor(penX), std::floor(penY), 1);
}

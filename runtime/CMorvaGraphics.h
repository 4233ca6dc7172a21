// The graphics layer: the drawing state (colour, pen, drawing rate), the
// image table and the built-in drawing operations. The operations draw
// through the wrapper's drawing functions, so they draw only while the
// editor's view is painting; the pen and the tables change regardless.
#pragma once

#include <cstdint>
#include <map>

#include "runtime/BitmapFunctions.h"
#include "runtime/CMorvaFonts.h"
#include "runtime/SharedNumber.h"

struct ImageEntry {
    OwnedBitmapHolder holder;  // null until the first load was tried
    double width = 0;
    double height = 0;
};

class CMorvaGraphics : public CMorvaFonts {
public:
    // The text under string number `text` at the pen, one line per line
    // feed, each line textHeight below the one before; the pen ends after the
    // last line.
    void DrawText(double text);
    // The value with `decimals` decimals ("%.*f"; a negative count gives
    // six), drawn as DrawText draws.
    void DrawNumber(double value, double decimals);
    // Image `image` at the pen at its natural size, from the source offset;
    // scale and rotation are accepted and ignored. An image that can't be
    // drawn shows as a red box saying "ERROR" of the image's size.
    void Blit(double image, double scale, double rotation, double sourceX, double sourceY);
    // Anti-aliased unless smooth < 0.5; the pen moves to the end point.
    void Line(double x1, double y1, double x2, double y2, double smooth);
    // Fills from floor(x, y) to floor(x + w, y + h); the pen moves to
    // (x + w, y + h).
    void FillRect(double x, double y, double w, double h);

    // The image table's entry for the key. The first call for a key with a
    // declared file name loads the image: the plug-in's embedded picture of
    // that number first, then the file of that name beside the library; a
    // failure is logged once and never retried.
    ImageEntry& ImageSlot(std::int32_t key);

    std::map<std::int32_t, ImageEntry> images;
    double penX = 0;
    double penY = 0;
    // Shared: a resume, on whichever thread the host resumes, sets these
    // while the editor may be painting.
    SharedNumber drawRate = 0;  // timed redraws per second; 0: none

    // Effect variables: the effect's Reset zeroes them with the rest.
    SharedNumber colorR = 0;
    SharedNumber colorG = 0;
    SharedNumber colorB = 0;
    SharedNumber colorA = 0;

private:
    void DrawLines(const std::string& text);
    void UseFontColor();
};

/*
 * Defines or redefines a numbered font from SetFont's arguments, records the guarded index and
 * line height, then asks the wrapper to select it.
 */
#include "runtime/CMorvaFonts.h"

#include "runtime/Conventions.h"
#include "runtime/DrawingFunctions.h"
#include "runtime/FontRules.h"

void CMorvaFonts::SetFont(double font, double name, double size, double flags) {
    Store(fontIndex, font);
    const FontSizing sizing = SizeFont(size);
    Store(textHeight, sizing.textHeight);

    // A font number used for the first time gets a new map entry.
    FontEntry& entry = fonts[NumberToIndex(font)];
    entry.family = StringSlot(name);
    entry.size = sizing.pixelSize;
    entry.flags = StyleFlags(flags);

    if (!VeSTSelectFont(wrapper, entry.family.c_str(), sizing.integerSize, entry.flags))
        VeSTSelectFont(wrapper, "verdana", sizing.integerSize, entry.flags);
}

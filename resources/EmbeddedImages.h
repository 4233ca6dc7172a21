// The editor's six PNG pictures built into the library (platforms without a
// resource script; on Windows they are resources of type "DATA" instead).
#pragma once

#include "gui/EmbeddedFile.h"

// Images 0 to 5 in number order, ended by an entry with a null name.
extern const EmbeddedFile kEmbeddedImages[];

// The entry of image `number`, or null when there is no such image.
const EmbeddedFile* FindEmbeddedImage(int number);

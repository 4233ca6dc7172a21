// The faces the editor carries, and how a requested font maps onto them:
// Courier-like families get Liberation Mono, everything else Liberation
// Sans, in the style the context draws with.
#pragma once

#include <string>

#include "gui/text/FontFace.h"

namespace gui {

enum class FontFamily { Mono, Sans };
enum class FaceStyle { Regular, Bold, Italic };

// Names are compared ignoring ASCII case.
FontFamily familyForName(const std::string& name);

// One style is drawn at a time: underline (on the regular face) wins over
// italic, which wins over bold.
FaceStyle faceStyleFor(int styleBits);
bool isUnderlined(int styleBits);

// Null only if the build embedded a broken face.
const FontFace* embeddedFace(FontFamily family, FaceStyle style);

}  // namespace gui

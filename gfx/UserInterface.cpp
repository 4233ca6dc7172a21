// The drawing section: paints the editor and handles its controls.
#include "effect/TMorvaEffect.h"

void TMorvaEffect::OnGfx() {}

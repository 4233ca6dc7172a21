// The effect's saved state: sliders 1 to 64, in order.
#include "runtime/Conventions.h"
#include "effect/TMorvaEffect.h"

void TMorvaEffect::OnSerialize() {
    v.serialIndex = 1;
    int passes = 0;
    do {
        FileVarSlider(ToInteger(v.serialIndex) & 127);
        Store(v.serialIndex, v.serialIndex + 1);
    } while (v.serialIndex <= 64 && ++passes < 1000000);
}

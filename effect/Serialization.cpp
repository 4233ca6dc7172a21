// The effect's saved state: sliders 1 to 64, in order.
#include "effect/TMorvaEffect.h"
#include "runtime/Conventions.h"

namespace {

constexpr double kFirstSaved = 1;
constexpr double kLastSaved = 64;
// A bound on the loop whatever becomes of its counter.
constexpr int kMostPasses = 1000000;

}  // namespace

void TMorvaEffect::OnSerialize() {
    v.serialIndex = kFirstSaved;
    int passes = 0;
    do {
        FileVarSlider(ToInteger(v.serialIndex) & (kSliderCount - 1));
        Store(v.serialIndex, v.serialIndex + 1);
    } while (v.serialIndex <= kLastSaved && ++passes < kMostPasses);
}

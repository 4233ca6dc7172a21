// What the effect declares to the host: names, identifiers and its sliders.
#include "effect/Sliders.h"
#include "effect/TMorvaEffect.h"

namespace {

constexpr char kTitle[] = "QOVANTRIX - Spindrel - 20241118";

}  // namespace

TMorvaEffect::TMorvaEffect() : TMorvaEffect(Random::NextSeed()) {}

TMorvaEffect::TMorvaEffect(std::uint32_t randomSeed) : random_(randomSeed) {
    effectName = kTitle;
    productString = kTitle;
    programName = kTitle;
    vendorString = "QOVANTRIX";
    vendorVersion = 1000;
    uniqueId = 6248;
    channelCount = 2;
    initialDelay = kLatencySamples;
    for (const SliderDefinition& s : kSliders)
        DefineSlider(s.number, nullptr, s.factoryValue, s.minimum, s.maximum, s.step, "", "", "", s.hostName);
}

// What the effect declares to the host: names, identifiers and its sliders.
#include "effect/Identity.h"
#include "effect/Sliders.h"
#include "effect/TMorvaEffect.h"

// Delegates so both constructors share the setup below; only the seed's source differs.
TMorvaEffect::TMorvaEffect() : TMorvaEffect(Random::NextSeed()) {}

TMorvaEffect::TMorvaEffect(std::uint32_t randomSeed) : random_(randomSeed) {
    effectName = kEffectTitle;
    productString = kEffectTitle;
    programName = kEffectTitle;
    vendorString = kEffectVendor;
    vendorVersion = 1000;
    uniqueId = 6248;
    channelCount = 2;
    // Reports kLatencySamples to the host as the effect's delay.
    initialDelay = kLatencySamples;
    // Defines one host slider for each entry of kSliders, using its number, factory value, range,
    // step and host name.
    for (const SliderDefinition& s : kSliders)
        DefineSlider(s.number, nullptr, s.factoryValue, s.minimum, s.maximum, s.step, "", "", "", s.hostName);
}

// What the effect declares to the host: names, identifiers and its sliders.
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
    DefineSlider(1, nullptr, 0, 0, 1, 1, "", "", "", "QOV's vinyl RPM, 0 = 33.3, 1 = 45");
    DefineSlider(2, nullptr, 1, 0, 1, 1, "", "", "", "L/R Flutter Linked");
    DefineSlider(4, nullptr, 350, 0, 1000, 0.001, "", "", "", "Flutter Depth");
    DefineSlider(14, nullptr, 1, 0, 10, 0.001, "", "", "", "1 Output Volume 14");
    DefineSlider(15, nullptr, 1, 0, 1, 1, "", "", "", "1 Envelope Follower 15");
}

// The names the effect declares to every host, in one place: each format's
// plug-in lists it by them.
#pragma once

constexpr char kEffectTitle[] = "QOVANTRIX - Spindrel - 20241118";
constexpr char kEffectVendor[] = "QOVANTRIX";

// The tuning numbers more than one of the effect's sections uses; those only
// one section uses live in its file. They are the sound: each value is kept
// to the last digit, and changing one changes every render.
#pragma once

constexpr double kTwoPi = 6.283185307179586;

// What each platter speed sets: the platter's turns per second, the pops'
// level and start rate, and the flutter curve's angle step per point.
struct SpeedTuning {
    double turnsPerSecond;
    double crackleLevel;
    double crackleRate;
    double flutterAngleStep;
};
constexpr SpeedTuning kAt33Rpm = {0.55555555, 0.07, 0.5, 0.728};
constexpr SpeedTuning kAt45Rpm = {0.75, 0.1, 1, 0.984};

// Settings no slider holds; the init section starts with them and the
// editor's factory reset restores them.
constexpr double kFlutterTimeMs = 480;  // a flutter point every 480 ms / ln 10
constexpr double kCrackleDecaySpread = 1;

// The envelope follower's floor: where it starts and the lowest it falls.
constexpr double kEnvelopeFloorDb = -144;

// Cells in each channel's flutter history; the editor's trace spans one.
constexpr double kFlutterHistoryCells = 500000;

// The turntable effect's variables: numbers, all 0 from construction and
// after every Reset. Most belong to the audio thread (and to a resume, which
// never overlaps a block); those the editor also reads or writes while audio
// runs are SharedNumbers.
#pragma once

#include "runtime/SharedNumber.h"

// One ring buffer's bookkeeping: inclusive start and end, the write position,
// and how many cells were written since the ring last restarted (at most its
// size). Cells not among those read as 0, so a restart needs no clearing.
// Shared: the editor draws the left flutter ring.
struct RingVariables {
    SharedNumber write = 0;
    SharedNumber start = 0;
    SharedNumber end = 0;
    SharedNumber filled = 0;
};

// One flutter generator's state.
struct FlutterState {
    double pos = 0;  // position between curve points; a point is taken at <= 0
    double p0 = 0;   // newest point
    double p1 = 0;
    double p2 = 0;
    double p3 = 0;     // oldest point
    double angle = 0;  // radians, 0 <= angle < 2 pi
};

// A two-pole stage's last two internal values.
struct FilterState {
    double s1 = 0;
    double s2 = 0;
};

struct EffectVariables {
    // Host slots, written only by the host queries.
    double hostSampleRate = 0;
    double hostInputCount = 0;
    double hostBlockSize = 0;
    double hostTempo = 0;
    double hostTimeSigNumerator = 0;
    double hostTimeSigDenominator = 0;
    // Section copies of the host values.
    double sampleRate = 0;
    double inputCount = 0;
    double blockSize = 0;
    double tempo = 0;
    double timeSigNumerator = 0;
    double timeSigDenominator = 0;
    double playState = 0;
    double beatPosition = 0;

    // Latency.
    double latency = 0;
    double latencyReported = 0;

    // Settings.
    SharedNumber versionDate = 0;
    SharedNumber crackleLevel = 0;
    SharedNumber crackleRate = 0;
    SharedNumber crackleDecaySpread = 0;
    SharedNumber flutterTimeMs = 0;
    double flutterDepth = 0;
    double flutterLinked = 0;

    // Constants.
    double inverseSampleRate = 0;
    double rpsAt33 = 0;
    double rpsAt45 = 0;
    double rumbleTuneHz = 0;
    double rumbleSwing = 0;
    double rumbleDamping = 0;
    SharedNumber scopeWidth = 0;
    SharedNumber scopeTop = 0;

    // Platter.
    double rotationRps = 0;
    double rotationIncrement = 0;
    double rotationPhase = 0;

    // Rumble filters: the fixed stage's coefficients, then per channel the
    // fixed and the rotating stage's states.
    double rumbleG = 0;
    double rumbleP = 0;
    double rumbleQ = 0;
    FilterState fixedStageL;
    FilterState fixedStageR;
    FilterState rotatingStageL;
    FilterState rotatingStageR;

    // Pops.
    double popActiveL = 0;
    double popLevelL = 0;
    double popDecayL = 0;
    double popActiveR = 0;
    double popLevelR = 0;
    double popDecayR = 0;

    // Envelope and gate.
    SharedNumber envelopeDb = 0;
    SharedNumber noiseGate = 0;
    double quietSince = 0;
    double presenceSeconds = 0;

    // Flutter.
    double flutterStep = 0;
    double flutterL = 0;
    double flutterR = 0;
    FlutterState flutterStateL;
    FlutterState flutterStateR;

    // Memory map: region bases in address order, then the four rings.
    double nextFreeIndex = 0;
    double region1 = 0;
    double region2 = 0;
    double region3 = 0;
    double region4 = 0;
    double delayLineL = 0;
    double delayLineR = 0;
    double flutterHistoryL = 0;
    double region8 = 0;
    double flutterHistoryR = 0;
    double region10 = 0;
    RingVariables delayRingL;
    RingVariables delayRingR;
    RingVariables flutterRingL;
    RingVariables flutterRingR;

    // Delay read scratch.
    double delayReadL = 0;
    double delayReadR = 0;

    // Serialization.
    double serialIndex = 0;

    // Drawing section.
    double uiMouseCap = 0;
    double uiMouseX = 0;
    double uiMouseY = 0;
    double glowPhase = 0;
    double glowAlpha = 0;
    double toggleLatch = 0;
    double traceBase = 0;
    double tracePos = 0;
    double traceX = 0;
    double traceStep = 0;
    double traceRead = 0;
    double traceSample = 0;
};

// Reset (constant texts) and the init section (settings, host values and the
// layout of the delay lines and flutter histories in memory).
#include "effect/Conventions.h"
#include "effect/TMorvaEffect.h"
#include "shell/HostQueries.h"

namespace {

const char* const kImageFiles[] = {
    "QOVANTRIX_LogoTealGlow.PNG",       "QOVANTRIX_WebLinkText.png",
    "QOVANTRIX_LogoTealGlow_Vinyl.png", "50x50square_top_ON.png",
    "QOVANTRIX_trevalso_brelvanitros.png", "QOVANTRIX_trevalso_calmora.png",
};

const char* const kStrings[] = {
    "Courier New", "v",    "45",        "45",      "33",
    "33",          "LINK", "LINK",      "GATE",    "GATE",
    "volume: -",   "volume:  ",         " * realistic",
    "gate and input-volume -",          "gate and input-volume +",
    " dB FS",      "wow & flutter depth: -", "wow & flutter depth:  ",
    " * realistic", "RESET",
};

constexpr double kDelayCells = 32768;
constexpr double kHistoryCells = 500000;
constexpr double kReservedCells = 2001;
constexpr double kLayoutCells = 2073540;

}  // namespace

void TMorvaEffect::Reset() {
    ResetRuntime();
    ringCells_.Forget();  // the blocks are gone
    v = EffectVariables{};
    colorR = colorG = colorB = colorA = 0;
    fontIndex = 0;
    for (int key = 0; key < 6; ++key) FileNameSlot(key) = kImageFiles[key];
    for (int n = 0; n < 20; ++n) StringSlot(10000 + n) = kStrings[n];
}

void TMorvaEffect::OnInit() {
    drawRate = 30;
    colorR = colorG = colorB = colorA = 0;

    Store(v.hostSampleRate, VeSTGetSampleRate(wrapper));
    Store(v.sampleRate, v.hostSampleRate);
    Store(v.hostInputCount, VeSTGetNumInputs(wrapper));
    Store(v.inputCount, v.hostInputCount);
    Store(v.hostBlockSize, ToInteger(VeSTGetBlockSize(wrapper)));
    Store(v.blockSize, v.hostBlockSize);
    Store(v.hostTempo, VeSTGetTempo(wrapper));
    Store(v.tempo, v.hostTempo);
    Store(v.timeSigNumerator, v.hostTimeSigNumerator);
    Store(v.timeSigDenominator, v.hostTimeSigDenominator);

    v.versionDate = 20241118;
    v.flutterTimeMs = 480;
    v.envelopeDb = -144;
    v.crackleLevel = 0.07;
    v.crackleRate = 0.5;
    v.flutterDepth = 350;
    v.crackleDecaySpread = 1;
    v.flutterLinked = 1;

    LayOutMemory();

    v.twoPi = 6.283185307179586;
    Store(v.inverseSampleRate, 1 / v.sampleRate);

    v.fixedStageL = v.fixedStageR = v.rotatingStageL = v.rotatingStageR = FilterState{};
    v.rotationPhase = 0;
    v.rpsAt45 = 0.75;
    v.popActiveL = v.popLevelL = v.popDecayL = 0;
    v.popActiveR = v.popLevelR = v.popDecayR = 0;
    v.rpsAt33 = 0.55555555;
    v.rotationRps = 0.55555555;
}

// Every run lays the regions out from index 0: a resume after the first one
// clears the rings and restarts them instead of moving to fresh memory, so
// memory stays bounded however often the host resumes. The blocks the rings
// use are created here, on the host's main thread, so that the audio thread
// never allocates.
void TMorvaEffect::LayOutMemory() {
    const bool repeated = v.nextFreeIndex != 0;
    const double n = 0;
    v.region1 = n;
    v.region2 = n + kReservedCells;
    v.region3 = n + 2 * kReservedCells;
    v.region4 = n + 3 * kReservedCells;
    v.delayLineL = n + 4 * kReservedCells;
    v.delayLineR = v.delayLineL + kDelayCells;
    v.flutterHistoryL = v.delayLineR + kDelayCells;
    v.region8 = v.flutterHistoryL + kHistoryCells;
    v.flutterHistoryR = v.region8 + kHistoryCells;
    v.region10 = v.flutterHistoryR + kHistoryCells;
    v.nextFreeIndex = n + kLayoutCells;

    struct Layout {
        RingVariables& ring;
        double start;
        double end;
    };
    const Layout rings[] = {
        {v.delayRingL, v.delayLineL, v.delayLineL + 32766},
        {v.delayRingR, v.delayLineR, v.delayLineR + 32766},
        {v.flutterRingL, v.flutterHistoryL, v.flutterHistoryL + kHistoryCells},
        {v.flutterRingR, v.flutterHistoryR, v.flutterHistoryR + kHistoryCells},
    };
    for (const Layout& layout : rings) {
        layout.ring.start = layout.start;
        layout.ring.end = layout.end;
        if (repeated || layout.ring.write < layout.start || layout.ring.write > layout.end)
            layout.ring.write = layout.start;
        ringCells_.Map(*this, layout.start, layout.end);
        if (repeated) {
            // Only cells that hold something are written, so untouched pages stay unmapped.
            for (double index = layout.start; index <= layout.end; ++index) {
                double& cell = MemoryCell(index, 0);
                if (cell != 0) cell = 0;
            }
        }
    }
}

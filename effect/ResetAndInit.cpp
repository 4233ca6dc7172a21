// Reset (constant texts) and the init section (settings, host values and the
// layout of the delay lines and flutter histories in memory).
#include <iterator>

#include "effect/Sliders.h"
#include "effect/TMorvaEffect.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"
#include "runtime/HostQueries.h"

namespace {

// The editor's frames per second, and the version date it shows.
constexpr double kFramesPerSecond = 30;
constexpr double kVersionDate = 20241118;

// The texts' keys in the string table, from the first.
constexpr double kFirstTextKey = 10000;

const char* const kImageFiles[] = {
    "QOVANTRIX_LogoTealGlow.PNG", "QOVANTRIX_WebLinkText.png",           "QOVANTRIX_LogoTealGlow_Vinyl.png",
    "50x50square_top_ON.png",     "QOVANTRIX_trevalso_brelvanitros.png", "QOVANTRIX_trevalso_calmora.png",
};

const char* const kStrings[] = {
    "Courier New",
    "v",
    "45",
    "45",
    "33",
    "33",
    "LINK",
    "LINK",
    "GATE",
    "GATE",
    "volume: -",
    "volume:  ",
    " * realistic",
    "gate and input-volume -",
    "gate and input-volume +",
    " dB FS",
    "wow & flutter depth: -",
    "wow & flutter depth:  ",
    " * realistic",
    "RESET",
};

constexpr double kDelayCells = 32768;
constexpr double kReservedCells = 2001;
constexpr double kLayoutCells = 2073540;

// The layout, from index 0: four reserved regions, the two delay lines, then
// the flutter histories, each followed by a region of its size.
constexpr double kDelayLineL = 4 * kReservedCells;
constexpr double kDelayLineR = kDelayLineL + kDelayCells;
constexpr double kFlutterHistoryL = kDelayLineR + kDelayCells;
constexpr double kRegion8 = kFlutterHistoryL + kFlutterHistoryCells;
constexpr double kFlutterHistoryR = kRegion8 + kFlutterHistoryCells;
constexpr double kRegion10 = kFlutterHistoryR + kFlutterHistoryCells;
// A delay ring's last cell, from its first: one short of its region.
constexpr double kDelayRingSpan = kDelayCells - 2;

struct RingSpan {
    double first, last;
};
constexpr RingSpan kRingSpans[] = {
    {kDelayLineL, kDelayLineL + kDelayRingSpan},
    {kDelayLineR, kDelayLineR + kDelayRingSpan},
    {kFlutterHistoryL, kFlutterHistoryL + kFlutterHistoryCells},
    {kFlutterHistoryR, kFlutterHistoryR + kFlutterHistoryCells},
};
// Every frame writes the first three; the right flutter history, only an
// unlinked flutter.
constexpr int kAlwaysWrittenRings = 3;
constexpr const RingSpan& kRightHistorySpan = kRingSpans[3];

}  // namespace

void TMorvaEffect::Reset() {
    ResetRuntime();
    ringCells_.Forget();  // the blocks are gone
    rightHistoryResident_.store(false, std::memory_order_relaxed);
    PrepareRings();
    v = EffectVariables{};
    colorR = colorG = colorB = colorA = 0;
    fontIndex = 0;
    for (int key = 0; key < static_cast<int>(std::size(kImageFiles)); ++key) FileNameSlot(key) = kImageFiles[key];
    for (int n = 0; n < static_cast<int>(std::size(kStrings)); ++n) StringSlot(kFirstTextKey + n) = kStrings[n];
}

void TMorvaEffect::OnInit() {
    drawRate = kFramesPerSecond;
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

    v.versionDate = kVersionDate;
    v.flutterTimeMs = kFlutterTimeMs;
    v.envelopeDb = kEnvelopeFloorDb;
    v.crackleLevel = kAt33Rpm.crackleLevel;
    v.crackleRate = kAt33Rpm.crackleRate;
    v.flutterDepth = SliderOf(kFlutterDepthSlider).factoryValue;
    v.crackleDecaySpread = kCrackleDecaySpread;
    v.flutterLinked = SliderOf(kFlutterLinkSlider).factoryValue;

    LayOutMemory();

    Store(v.inverseSampleRate, 1 / v.sampleRate);

    v.fixedStageL = v.fixedStageR = v.rotatingStageL = v.rotatingStageR = FilterState{};
    v.rotationPhase = 0;
    v.rpsAt45 = kAt45Rpm.turnsPerSecond;
    v.popActiveL = v.popLevelL = v.popDecayL = 0;
    v.popActiveR = v.popLevelR = v.popDecayR = 0;
    v.rpsAt33 = kAt33Rpm.turnsPerSecond;
    v.rotationRps = kAt33Rpm.turnsPerSecond;
}

// Opening the instance (on the host's user-interface thread) creates the
// rings' blocks, so neither a resume nor a restore allocates, and brings in
// every page the audio thread writes in the current settings, so it takes no
// page fault. Pages of blocks nobody writes cost no memory.
void TMorvaEffect::PrepareRings() {
    for (const RingSpan& span : kRingSpans) ringCells_.Map(*this, span.first, span.last);
    for (int r = 0; r < kAlwaysWrittenRings; ++r) MakeResident(kRingSpans[r].first, kRingSpans[r].last);
    PrepareForSettings();
}

// The audio section's rule for an unlinked flutter, on the value its next
// block takes.
bool TMorvaEffect::RightHistoryWritten() const {
    double link;
    Store(link, sharedSliders.Get(kFlutterLinkSlider));
    return Equals(link, 0);
}

// Bringing the right history in takes milliseconds: never inside a block.
// If automation unlinks the flutter on the audio thread, its writes fault the
// pages in one at a time (two cells a frame: a fault every 256 frames) until
// the next call here. Touching a page changes no value, so it is safe beside
// an audio thread writing there.
void TMorvaEffect::PrepareForSettings() {
    if (rightHistoryResident_.load(std::memory_order_acquire) || !RightHistoryWritten()) return;
    const std::lock_guard<std::mutex> lock(residentLock_);
    if (rightHistoryResident_.load(std::memory_order_relaxed)) return;  // another thread did it meanwhile
    MakeResident(kRightHistorySpan.first, kRightHistorySpan.last);
    rightHistoryResident_.store(true, std::memory_order_release);
}

// Every run lays the regions out from index 0: a resume after the first one
// restarts the rings in place instead of moving to fresh memory, so memory
// stays bounded however often the host resumes. A restart writes no cell: a
// ring's cells written before it read as 0 until written again, which costs
// a resume nothing however large the rings. The blocks were made when the
// instance opened; a host that never opens it has them made here, still off
// the audio thread.
void TMorvaEffect::LayOutMemory() {
    const bool repeated = v.nextFreeIndex != 0;
    v.region1 = 0;
    v.region2 = kReservedCells;
    v.region3 = 2 * kReservedCells;
    v.region4 = 3 * kReservedCells;
    v.delayLineL = kDelayLineL;
    v.delayLineR = kDelayLineR;
    v.flutterHistoryL = kFlutterHistoryL;
    v.region8 = kRegion8;
    v.flutterHistoryR = kFlutterHistoryR;
    v.region10 = kRegion10;
    v.nextFreeIndex = kLayoutCells;

    if (!ringCells_.Cells(kDelayLineL, 1)) PrepareRings();
    RingVariables* const rings[] = {&v.delayRingL, &v.delayRingR, &v.flutterRingL, &v.flutterRingR};
    for (int r = 0; r < 4; ++r) {
        RingVariables& ring = *rings[r];
        const RingSpan& span = kRingSpans[r];
        ring.start = span.first;
        ring.end = span.last;
        if (repeated || ring.write < span.first || ring.write > span.last) ring.write = span.first;
        ring.filled = 0;
    }
}

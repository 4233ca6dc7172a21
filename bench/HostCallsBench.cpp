// What the calls a DAW makes on its own thread cost through the built binary,
// each set against processing 4096 stereo frames at 48 kHz: a transport
// stop/start (suspend + a resume after the first), a project's state restored
// into a fresh instance and into a playing one, opening and closing an
// instance. Beside the times, the minor page faults each call takes, and those
// the audio path takes in its first minute: every fault there is a stall the
// audio thread can't afford. Last, what the audio path's faults cost when
// automation unlinks the flutter on the audio thread.
//
// Where an instance's big blocks come from decides who pays for their pages,
// so each call is measured both ways, the allocator pinned to one:
//   fresh_pages:1  fresh mappings, zero pages the first write faults in (on
//                  the audio path if nothing touched them before);
//   fresh_pages:0  recycled heap memory, resident, but calloc clears it in
//                  whichever call allocates.
// A host process meets both. Freed heap blocks are handed out before fresh
// mappings, so run the group alone, or beside steady-state cases only.
//
// The processing figure is measured first; the others' "x_process4096"
// counters are their mean time divided by it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchPlugin.h"
#include "bench/BenchSignal.h"
#include "effect/Sliders.h"

namespace {

constexpr float kRate = 48000;
constexpr std::size_t kBlock = 512;
constexpr std::size_t kYardstickFrames = 4096;
// Played before the first timed call and between calls, so each call meets
// an instance that has been playing.
constexpr std::size_t kSettleFrames = 4096;
constexpr std::size_t kBetweenCallsFrames = kBlock;
constexpr std::size_t kMinuteFrames = 60 * static_cast<std::size_t>(kRate);
constexpr std::size_t kChunkBytes = 65 * sizeof(float);
// Each timed call needs untimed work around it (a fresh instance, or audio
// played between calls) that can cost far more than the call: fixed counts
// keep the run short whatever the call costs.
constexpr benchmark::IterationCount kFreshInstances = 300;
constexpr benchmark::IterationCount kCallsWhilePlaying = 2000;
constexpr benchmark::IterationCount kFirstMinutes = 3;
constexpr benchmark::IterationCount kUnlinkedRuns = 10;
// Allocations from this size on are fresh mappings (glibc's default start),
// or, with the larger figure, all come from the heap.
constexpr int kFreshMappingsFrom = 128 * 1024;
constexpr int kHeapUpTo = 16 * 1024 * 1024;
constexpr int kKeepFreedHeap = 1024 * 1024 * 1024;
constexpr double kMicroseconds = 1e6;
constexpr double kNanosecondsPerSecond = 1e9;

// Parameters (normalised) of the state the restores bring in: 45 rpm, more
// flutter, louder noise than the defaults.
constexpr std::array<std::pair<VstInt32, float>, 3> kRestoredSettings{{
    {ParameterOf(kSpeedSlider), 1.0f},
    {ParameterOf(kFlutterDepthSlider), 0.6f},
    {ParameterOf(kNoiseVolumeSlider), 0.4f},
}};

// Opened and told the sample rate and block size, not yet resumed: a host
// restoring a project sends the state here.
std::unique_ptr<HostedPlugin> Opened() {
    std::string error;
    auto plugin = HostedPlugin::Create(Library(), HostSettings{}, error);
    if (!plugin) return nullptr;
    plugin->dispatch(effOpen);
    plugin->dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
    plugin->dispatch(effSetBlockSize, 0, static_cast<VstIntPtr>(kBlock));
    return plugin;
}

// Opened, set up and resumed: an instance on a track that plays.
std::unique_ptr<HostedPlugin> Resumed() { return Started(kRate, static_cast<VstInt32>(kBlock)); }

Player<float> MusicPlayer(HostedPlugin& plugin) {
    const std::size_t length = (1 << 16) + kBlock;
    return Player<float>(plugin, Converted<float>(BenchSignal(length, 1, 0)),
                         Converted<float>(BenchSignal(length, 1, 1)), kBlock);
}

void PlayFrames(Player<float>& player, std::size_t frames) {
    for (std::size_t played = 0; played < frames; played += kBlock) player.Play();
}

// Pins where big blocks come from (see the top). For recycled pages, one
// instance played past the point where it has touched all its memory and
// then closed leaves that memory freed but resident for the next ones.
void UsePages(const benchmark::State& state) {
    if (state.range(0)) {
        mallopt(M_MMAP_THRESHOLD, kFreshMappingsFrom);
        return;
    }
    mallopt(M_MMAP_THRESHOLD, kHeapUpTo);
    mallopt(M_TRIM_THRESHOLD, kKeepFreedHeap);
    if (auto plugin = Resumed()) {
        auto player = MusicPlayer(*plugin);
        PlayFrames(player, kWarmUpFrames);
    }
}

// Two valid chunks, each from another instance: the defaults and a changed
// setting. Restores alternate them so that each one changes something.
std::array<std::vector<std::uint8_t>, 2> StateChunks() {
    auto defaults = Opened(), changed = Opened();
    if (!defaults || !changed) return {};
    for (const auto& [index, value] : kRestoredSettings) changed->setParameter(index, value);
    return {defaults->getChunk(), changed->getChunk()};
}

bool Valid(const std::array<std::vector<std::uint8_t>, 2>& chunks) {
    return chunks[0].size() == kChunkBytes && chunks[1].size() == kChunkBytes;
}

void Restore(HostedPlugin& plugin, const std::vector<std::uint8_t>& chunk) {
    plugin.setChunk(chunk.data(), static_cast<VstIntPtr>(chunk.size()));
}

// Processor time the calling thread has used, in seconds.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / kNanosecondsPerSecond;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

struct Cost {
    double seconds = 0;
    long faults = 0;

    Cost& operator+=(const Cost& other) {
        seconds += other.seconds;
        faults += other.faults;
        return *this;
    }
};

template <typename Call>
Cost Measured(Call&& call) {
    const long faultsBefore = MinorFaults();
    const auto start = std::chrono::steady_clock::now();
    call();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), MinorFaults() - faultsBefore};
}

benchmark::Counter PerIteration(double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); }

// Processing 4096 frames, in seconds, as the first benchmark below found it.
double yardstickSeconds = 0;

// Times one host call per iteration by its own clock (manual time), so the
// set-up around it stays out of the figure, and reports per iteration the
// faults it took and its ratio to the processing figure.
class CallMeter {
public:
    explicit CallMeter(benchmark::State& state) : state_(state) {}

    template <typename Call>
    void Measure(Call&& call) {
        const Cost cost = Measured(call);
        state_.SetIterationTime(cost.seconds);
        total_ += cost;
    }

    double MeanSeconds() const { return total_.seconds / static_cast<double>(state_.iterations()); }

    void Report() {
        state_.counters["faults"] = PerIteration(static_cast<double>(total_.faults));
        if (yardstickSeconds > 0) state_.counters["x_process4096"] = MeanSeconds() / yardstickSeconds;
    }

private:
    benchmark::State& state_;
    Cost total_;
};

void BM_HostCallProcess4096(benchmark::State& state) {
    auto plugin = Resumed();
    if (!plugin) return state.SkipWithError("no plug-in");
    auto player = MusicPlayer(*plugin);
    PlayFrames(player, kWarmUpFrames);
    CallMeter meter(state);
    for (auto _ : state) meter.Measure([&] { PlayFrames(player, kYardstickFrames); });
    yardstickSeconds = meter.MeanSeconds();
    meter.Report();
}

// Transport stop and start: suspend + resume on an instance resumed before.
void BM_HostCallResumeAfterFirst(benchmark::State& state) {
    UsePages(state);
    auto plugin = Resumed();
    if (!plugin) return state.SkipWithError("no plug-in");
    auto player = MusicPlayer(*plugin);
    PlayFrames(player, kSettleFrames);
    CallMeter meter(state);
    for (auto _ : state) {
        meter.Measure([&] {
            plugin->suspend();
            plugin->resume();
        });
        PlayFrames(player, kBetweenCallsFrames);
    }
    meter.Report();
}

// A project loading: the state arrives before the first resume.
void BM_HostCallFirstRestore(benchmark::State& state) {
    UsePages(state);
    const auto chunks = StateChunks();
    if (!Valid(chunks)) return state.SkipWithError("no valid state chunk");
    CallMeter meter(state);
    for (auto _ : state) {
        const auto plugin = Opened();
        if (!plugin) return state.SkipWithError("no plug-in");
        meter.Measure([&] { Restore(*plugin, chunks[1]); });
    }
    meter.Report();
}

// A preset or undo while the transport runs.
void BM_HostCallRestoreWhilePlaying(benchmark::State& state) {
    UsePages(state);
    const auto chunks = StateChunks();
    if (!Valid(chunks)) return state.SkipWithError("no valid state chunk");
    auto plugin = Resumed();
    if (!plugin) return state.SkipWithError("no plug-in");
    auto player = MusicPlayer(*plugin);
    PlayFrames(player, kSettleFrames);
    CallMeter meter(state);
    std::size_t restores = 0;
    for (auto _ : state) {
        meter.Measure([&] { Restore(*plugin, chunks[restores++ % chunks.size()]); });
        PlayFrames(player, kBetweenCallsFrames);
    }
    meter.Report();
}

// VSTPluginMain + effOpen; the instance is closed outside the timed region.
void BM_HostCallOpen(benchmark::State& state) {
    UsePages(state);
    CallMeter meter(state);
    for (auto _ : state) {
        std::unique_ptr<HostedPlugin> plugin;
        meter.Measure([&] {
            std::string error;
            plugin = HostedPlugin::Create(Library(), HostSettings{}, error);
            if (plugin) plugin->dispatch(effOpen);
        });
        if (!plugin) return state.SkipWithError("no plug-in");
    }
    meter.Report();
}

// effClose of an instance that has played and been suspended, as a host
// removing it from a track does.
void BM_HostCallClose(benchmark::State& state) {
    UsePages(state);
    CallMeter meter(state);
    for (auto _ : state) {
        auto plugin = Resumed();
        if (!plugin) return state.SkipWithError("no plug-in");
        auto player = MusicPlayer(*plugin);
        PlayFrames(player, kSettleFrames);
        plugin->suspend();
        meter.Measure([&] { plugin->close(); });
    }
    meter.Report();
}

// A fresh instance's first resume, then its first minute of audio: the time
// shown is that minute's processing; the counters are the faults each took.
void BM_HostCallFirstMinuteFaults(benchmark::State& state) {
    UsePages(state);
    Cost resumes;
    long minuteFaults = 0;
    for (auto _ : state) {
        const auto plugin = Opened();
        if (!plugin) return state.SkipWithError("no plug-in");
        auto player = MusicPlayer(*plugin);
        resumes += Measured([&] { plugin->resume(); });
        const Cost minute = Measured([&] { PlayFrames(player, kMinuteFrames); });
        state.SetIterationTime(minute.seconds);
        minuteFaults += minute.faults;
    }
    state.counters["first_resume_us"] = PerIteration(resumes.seconds * kMicroseconds);
    state.counters["first_resume_faults"] = PerIteration(static_cast<double>(resumes.faults));
    state.counters["faults_per_audio_minute"] = PerIteration(static_cast<double>(minuteFaults));
}

// Automation unlinking the flutter inside the audio thread's run of blocks:
// the right flutter history's pages, not in yet, fault one by one as the
// unlinked flutter first writes them (two cells a frame). The time shown is
// the faulting stretch's processing; the counters: the faults of the
// setParameter itself, the faults per block after it, and what each costs
// beside the same stretch of the history written again once all its pages
// are in; then what bringing them in from the user-interface side costs.
void BM_HostCallUnlinkOnAudioThread(benchmark::State& state) {
    constexpr VstInt32 kLink = ParameterOf(kFlutterLinkSlider);
    constexpr float kUnlinked = 0.0f;  // normalised: the link's range is 0 to 1
    constexpr std::size_t kPlayedFrames = static_cast<std::size_t>(kRate);
    // Once round the right history (500001 cells, two a frame): every page in.
    constexpr std::size_t kHistoryFrames = 250001;
    Cost calls, faulting, resident, prepares;
    // The per-fault figure compares the two stretches' processor time, which
    // other programs' load on the machine leaves out.
    double faultingCpu = 0, residentCpu = 0;
    for (auto _ : state) {
        const auto automated = Resumed(), prepared = Resumed();
        if (!automated || !prepared) return state.SkipWithError("no plug-in");
        prepares += Measured([&] { prepared->setParameter(kLink, kUnlinked); });  // no block yet: not automation
        auto player = MusicPlayer(*automated);
        PlayFrames(player, kSettleFrames);
        calls += Measured([&] { automated->setParameter(kLink, kUnlinked); });
        const double faultingFrom = ThreadCpuSeconds();
        const Cost stretch = Measured([&] { PlayFrames(player, kPlayedFrames); });
        faultingCpu += ThreadCpuSeconds() - faultingFrom;
        state.SetIterationTime(stretch.seconds);
        faulting += stretch;
        PlayFrames(player, kHistoryFrames - kPlayedFrames);
        const double residentFrom = ThreadCpuSeconds();
        resident += Measured([&] { PlayFrames(player, kPlayedFrames); });
        residentCpu += ThreadCpuSeconds() - residentFrom;
    }
    const double blocks = static_cast<double>(state.iterations()) * static_cast<double>(kPlayedFrames / kBlock);
    state.counters["call_faults"] = PerIteration(static_cast<double>(calls.faults));
    state.counters["faults_per_block"] = static_cast<double>(faulting.faults) / blocks;
    if (faulting.faults > 0)
        state.counters["us_per_fault"] =
            (faultingCpu - residentCpu) * kMicroseconds / static_cast<double>(faulting.faults);
    state.counters["resident_faults_per_block"] = static_cast<double>(resident.faults) / blocks;
    state.counters["prepare_us"] = PerIteration(prepares.seconds * kMicroseconds);
}

// The processing figure first, the others measured against it; every call
// with fresh pages before any with recycled ones, as once the heap holds
// freed blocks the allocator hands those out before it maps fresh ones.
const bool registered = [] {
    benchmark::RegisterBenchmark("BM_HostCallProcess4096", BM_HostCallProcess4096)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    struct Call {
        const char* name;
        void (*measure)(benchmark::State&);
        benchmark::IterationCount iterations;
        benchmark::TimeUnit unit;
    };
    const Call calls[] = {
        {"BM_HostCallResumeAfterFirst", BM_HostCallResumeAfterFirst, kCallsWhilePlaying, benchmark::kMicrosecond},
        {"BM_HostCallFirstRestore", BM_HostCallFirstRestore, kFreshInstances, benchmark::kMicrosecond},
        {"BM_HostCallRestoreWhilePlaying", BM_HostCallRestoreWhilePlaying, kCallsWhilePlaying, benchmark::kMicrosecond},
        {"BM_HostCallOpen", BM_HostCallOpen, kFreshInstances, benchmark::kMicrosecond},
        {"BM_HostCallClose", BM_HostCallClose, kFreshInstances, benchmark::kMicrosecond},
        {"BM_HostCallFirstMinuteFaults", BM_HostCallFirstMinuteFaults, kFirstMinutes, benchmark::kMillisecond},
    };
    for (const int freshPages : {1, 0})
        for (const Call& call : calls)
            benchmark::RegisterBenchmark(call.name, call.measure)
                ->ArgName("fresh_pages")
                ->Arg(freshPages)
                ->Iterations(call.iterations)
                ->UseManualTime()
                ->Unit(call.unit);
    benchmark::RegisterBenchmark("BM_HostCallUnlinkOnAudioThread", BM_HostCallUnlinkOnAudioThread)
        ->Iterations(kUnlinkedRuns)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

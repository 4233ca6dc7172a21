// One instance driven by a DAW's three threads at once, as hard as they go:
//   user interface  saves and checks chunks, restores valid ones (random
//                   sliders, chunks saved earlier) and damaged ones, sets and
//                   reads parameters and their texts, paints the headless
//                   editor (vst/SpindrelExtensions.h) while dragging the
//                   mouse over its controls; all interleaved at random.
//   audio           processes blocks of odd sizes, 32- and 64-bit in turn,
//                   from a steady sine.
//   transport       stops and restarts: suspend, now and then a new sample
//                   rate or block size, resume. It parks the audio thread
//                   between blocks meanwhile (a host never processes a
//                   suspended plug-in) but leaves the user interface alone:
//                   restores and paints during a resume are the point.
// The instance gets no chunk before the audio starts, so its first restore,
// the one that lays the delay lines out, also lands on running audio.
//
// The user-interface thread is the only one that changes the state here (no
// automation from the audio thread), so every save can be checked exactly:
// 260 bytes, the marker, finite words; the defined sliders as getParameter
// reports them right after, on that thread; every other word as the restores
// so far left it. The bytes a save hands out must stay as they were until
// the next save, whatever else the user-interface thread does meanwhile.
// Every output sample must be finite and within +-1.
//
// Usage: spindrel_torture [--seconds N] [--seed N]   (default 10 s, a fresh seed)
// Exits 1 after the run when any check failed, naming each failure. Meant
// to run under ThreadSanitizer and AddressSanitizer
// (scripts/test-sanitizers.sh); a race or a memory fault is their report.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/stress/StressHost.h"
#include "tests/stress/TortureChunks.h"
#include "vst/SpindrelExtensions.h"

namespace {

using Clock = std::chrono::steady_clock;
using torture::Chunk;

constexpr VstInt32 kBlockSizes[] = {1, 7, 63, 64, 333, 512, 1024};
constexpr VstInt32 kMostBlock = 1024;
// The block sizes a resume announces; the audio thread stays within them.
constexpr VstInt32 kAnnouncedBlockSizes[] = {64, 333, 512, kMostBlock};
constexpr float kSampleRates[] = {22050, 44100, 48000, 88200, 96000, 192000};
constexpr float kFirstSampleRate = 48000;
// The input: a steady sine, whatever the sample rate.
constexpr double kInputLevel = 0.5;
constexpr double kInputHz = 441;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kInputStep = kTwoPi * kInputHz / kFirstSampleRate;  // radians per sample
// Time between transport stops, at random within this span.
constexpr int kFewestMsBetweenStops = 2;
constexpr int kMostMsBetweenStops = 25;
// Playing time between stops added in proportion to how long the last took.
constexpr double kLeastPlayShare = 0.5;
constexpr double kMostPlayShare = 2;
// Each way a check fails is told this often in full; the rest only counted.
constexpr int kToldPerCheck = 3;
// Chunks kept for restoring later, as a host's undo history.
constexpr std::size_t kKeptSaves = 16;
constexpr std::int32_t kEditorWidth = 400;
constexpr std::int32_t kEditorHeight = 300;

// Failed checks from any thread, told once in full for the first few of each
// kind and counted; the run ends with its verdict.
class Failures {
public:
    void Report(const std::string& check, const std::string& detail) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (++counts_[check] <= kToldPerCheck)
            std::fprintf(stderr, "torture: FAILED %s: %s\n", check.c_str(), detail.c_str());
    }

    // Prints the count of each failed check; true when none failed.
    bool Verdict() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [check, count] : counts_)
            std::fprintf(stderr, "torture: %s failed %llu times\n", check.c_str(),
                         static_cast<unsigned long long>(count));
        return counts_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::uint64_t> counts_;
};

// The index of the first sample that is not finite or leaves +-1, or -1.
template <typename Sample>
VstInt32 FirstUnsound(const Sample* samples, VstInt32 count) {
    for (VstInt32 i = 0; i < count; ++i)
        if (!SoundBlock(samples + i, 1)) return i;
    return -1;
}

// The processing thread: a block at a time, parked between blocks on request.
class AudioThread {
public:
    AudioThread(const StressInstance& instance, Failures& failures, unsigned seed)
        : instance_(instance), failures_(failures), random_(seed) {
        for (auto& channel : floats_) channel.resize(kMostBlock);
        for (auto& channel : doubles_) channel.resize(kMostBlock);
    }

    void Start() {
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        stop_ = true;
        thread_.join();
    }
    // Returns once the thread is between blocks and will stay there.
    void Pause() { parking_.Pause(); }
    // Blocks from now on stay within `mostBlock` frames.
    void Continue(VstInt32 mostBlock) {
        mostBlock_ = mostBlock;
        parking_.Continue();
    }

    std::uint64_t blocks() const { return blocks_; }
    std::uint64_t frames() const { return frames_; }

private:
    void Run() {
        while (!stop_) {
            if (parking_.ParkIfAsked(stop_)) continue;
            const VstInt32 frames = NextBlockSize();
            if (blocks_ % 2 == 0)
                Process(floats_, frames, instance_.effect()->processReplacing, "32-bit");
            else
                Process(doubles_, frames, instance_.effect()->processDoubleReplacing, "64-bit");
            ++blocks_;
            frames_ += static_cast<std::uint64_t>(frames);
        }
    }

    VstInt32 NextBlockSize() {
        const VstInt32 most = mostBlock_;
        VstInt32 frames;
        do frames = kBlockSizes[random_() % std::size(kBlockSizes)];
        while (frames > most);
        return frames;
    }

    template <typename Sample, typename ProcessFunction>
    void Process(std::vector<Sample> (&buffers)[4], VstInt32 frames, ProcessFunction process, const char* precision) {
        for (VstInt32 i = 0; i < frames; ++i, phase_ += kInputStep)
            buffers[0][i] = buffers[1][i] = static_cast<Sample>(kInputLevel * std::sin(phase_));
        Sample* in[2] = {buffers[0].data(), buffers[1].data()};
        Sample* out[2] = {buffers[2].data(), buffers[3].data()};
        AEffect* effect = instance_.effect();
        process(effect, in, out, frames);
        for (int channel = 0; channel < 2; ++channel) {
            const VstInt32 at = FirstUnsound(out[channel], frames);
            if (at < 0) continue;
            char detail[160];
            std::snprintf(detail, sizeof detail, "%s block %llu of %d frames: channel %d sample %d is %g", precision,
                          static_cast<unsigned long long>(blocks_.load()), frames, channel, at,
                          static_cast<double>(out[channel][at]));
            failures_.Report("output", detail);
        }
    }

    const StressInstance& instance_;
    Failures& failures_;
    std::mt19937 random_;
    std::vector<float> floats_[4];
    std::vector<double> doubles_[4];
    double phase_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    AudioParking parking_;
    std::atomic<VstInt32> mostBlock_{kMostBlock};
    std::atomic<std::uint64_t> blocks_{0};
    std::atomic<std::uint64_t> frames_{0};
};

// Transport stops at random moments: the audio thread parked, suspend, a
// new sample rate or block size now and then, resume, the audio going again.
class TransportThread {
public:
    TransportThread(const StressInstance& instance, AudioThread& audio, unsigned seed)
        : instance_(instance), audio_(audio), random_(seed) {}

    void Start() {
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        stop_ = true;
        thread_.join();
    }
    std::uint64_t stops() const { return stops_; }

private:
    void Run() {
        std::uniform_int_distribution<int> pause(kFewestMsBetweenStops, kMostMsBetweenStops);
        std::uniform_real_distribution<double> playShare(kLeastPlayShare, kMostPlayShare);
        Clock::duration lastStop{};
        VstInt32 blockSize = kMostBlock;
        while (!stop_) {
            // Under a sanitizer a stop takes far longer; the audio still gets
            // to play about as long between stops.
            const auto play = std::chrono::milliseconds(pause(random_)) +
                              std::chrono::duration_cast<Clock::duration>(lastStop * playShare(random_));
            std::this_thread::sleep_for(play);
            const auto stopped = Clock::now();
            audio_.Pause();
            instance_.Dispatch(effMainsChanged, 0, 0);
            if (random_() % 3 == 0)
                instance_.Dispatch(effSetSampleRate, 0, 0, nullptr, kSampleRates[random_() % std::size(kSampleRates)]);
            if (random_() % 3 == 0) {
                blockSize = kAnnouncedBlockSizes[random_() % std::size(kAnnouncedBlockSizes)];
                instance_.Dispatch(effSetBlockSize, 0, blockSize);
            }
            instance_.Dispatch(effMainsChanged, 0, 1);
            audio_.Continue(blockSize);
            lastStop = Clock::now() - stopped;
            ++stops_;
        }
    }

    const StressInstance& instance_;
    AudioThread& audio_;
    std::mt19937 random_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> stops_{0};
};

// The editor's controls (gfx/UserInterface.cpp): a drag starts on one of them.
struct Area {
    double left, top, right, bottom;
};
constexpr Area kControls[] = {
    {110, 10, 150, 50},   // 45 rpm
    {110, 60, 150, 100},  // 33 rpm
    {160, 10, 200, 50},   // link
    {160, 60, 200, 100},  // gate
    {10, 110, 390, 130},  // volume bar
    {10, 270, 390, 290},  // depth bar
    {20, 20, 80, 80},     // the logo: a right press resets
};
constexpr int kDragSteps = 6;
// A paint takes a thousand times longer than anything else the user
// interface does: one action in this many paints, so that chunks and
// parameters keep changing all the time while painting still fills most of it.
constexpr unsigned kPaintOneIn = 16;
constexpr int kMostDragStep = 30;  // pixels

// The user-interface thread's side: every action, then the check that the
// bytes the last save handed out are still there.
class UserInterface {
public:
    UserInterface(const StressInstance& instance, Failures& failures, unsigned seed)
        : instance_(instance), failures_(failures), random_(seed) {}

    ~UserInterface() { Editor(HeadlessEditorAction::Close); }

    void Act() {
        const char* action = nullptr;
        if (random_() % kPaintOneIn == 0) {
            action = "painting with the mouse";
            PaintWithMouse();
        } else {
            switch (random_() % 6) {
                case 0:
                    action = "a save";
                    SaveAndCheck();
                    break;
                case 1:
                    action = "a restore of random sliders";
                    Restore(torture::ValidChunk(random_));
                    break;
                case 2:
                    action = "a restore of an earlier save";
                    RestoreEarlierSave();
                    break;
                case 3:
                    action = "a damaged restore";
                    RestoreDamaged();
                    break;
                case 4:
                    action = "a parameter change";
                    SetParameter();
                    break;
                default:
                    action = "reading parameters";
                    ReadParameters();
                    break;
            }
        }
        ++actions_;
        CheckHandedOut(action);
    }

    std::uint64_t actions() const { return actions_; }
    std::uint64_t saves() const { return saves_; }
    std::uint64_t restores() const { return restores_; }

private:
    void SaveAndCheck() {
        void* data = nullptr;
        const VstIntPtr size = instance_.Dispatch(effGetChunk, 0, 0, &data);
        ++saves_;
        handedOut_ = nullptr;
        if (size <= 0 || !data) {
            failures_.Report("save", "effGetChunk gave " + std::to_string(size) + " bytes");
            return;
        }
        const char* bytes = static_cast<const char*>(data);
        Chunk saved(bytes, bytes + size);
        const torture::ParameterValues parameters = Parameters();
        const std::string problem = torture::CheckSavedChunk(saved, parameters, undefined_);
        if (!problem.empty()) {
            failures_.Report("saved chunk", problem);
            undefined_.Restored(saved);  // one fault is told once, not at every later save
        }
        handedOut_ = bytes;
        handedOutCopy_ = saved;
        if (earlierSaves_.size() < kKeptSaves)
            earlierSaves_.push_back(std::move(saved));
        else
            earlierSaves_[random_() % kKeptSaves] = std::move(saved);
    }

    void Restore(const Chunk& chunk) { RestoreFrom(chunk.data(), chunk); }

    // `bytes` hold what `chunk` holds.
    void RestoreFrom(const char* bytes, const Chunk& chunk) {
        instance_.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), const_cast<char*>(bytes));
        undefined_.Restored(chunk);
        ++restores_;
    }

    void RestoreEarlierSave() {
        // Hosts also hand back the very bytes the last save gave them.
        if (handedOut_ && random_() % 4 == 0)
            RestoreFrom(handedOut_, handedOutCopy_);
        else if (!earlierSaves_.empty())
            Restore(earlierSaves_[random_() % earlierSaves_.size()]);
    }

    void RestoreDamaged() {
        const torture::Damage damage = torture::kDamages[random_() % std::size(torture::kDamages)];
        const torture::ParameterValues before = Parameters();
        Restore(torture::DamagedChunk(damage, random_));
        if (damage == torture::Damage::WrongMarker && Parameters() != before)
            failures_.Report("foreign chunk", "a restore without the marker changed a parameter");
    }

    void SetParameter() {
        AEffect* effect = instance_.effect();
        effect->setParameter(effect, static_cast<VstInt32>(random_() % kDefinedSliders),
                             std::uniform_real_distribution<float>(0, 1)(random_));
    }

    void ReadParameters() {
        Parameters();
        char text[256];
        const auto index = static_cast<VstInt32>(random_() % kDefinedSliders);
        for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
            instance_.Dispatch(opcode, index, 0, text);
    }

    torture::ParameterValues Parameters() const {
        AEffect* effect = instance_.effect();
        torture::ParameterValues values{};
        for (std::size_t index = 0; index < values.size(); ++index)
            values[index] = effect->getParameter(effect, static_cast<VstInt32>(index));
        return values;
    }

    bool Editor(HeadlessEditorAction action, double x = 0, double y = 0, std::int32_t buttons = 0) {
        HeadlessEditorRequest request;
        request.action = action;
        request.x = x;
        request.y = y;
        request.buttons = buttons;
        request.width = kEditorWidth;
        request.height = kEditorHeight;
        request.pixels = picture_.data();
        request.pixelBytes = picture_.size();
        return instance_.Dispatch(effVendorSpecific, kSpindrelExtensionTag, 0, &request) == 1;
    }

    // A press on a control, a drag away from it, a frame painted between
    // moves now and then, the release and a last frame.
    void PaintWithMouse() {
        if (!Editor(HeadlessEditorAction::Render)) {
            if (!Editor(HeadlessEditorAction::Open)) failures_.Report("editor", "the headless editor did not open");
            return;
        }
        const Area& control = kControls[random_() % std::size(kControls)];
        std::uniform_real_distribution<double> across(control.left, control.right), down(control.top, control.bottom);
        std::uniform_int_distribution<int> step(-kMostDragStep, kMostDragStep);
        const std::int32_t button = random_() % 4 == 0 ? kEditorRightButton : kEditorLeftButton;
        double x = across(random_), y = down(random_);
        Editor(HeadlessEditorAction::MouseDown, x, y, button);
        for (int i = 0; i < kDragSteps; ++i) {
            x += step(random_);
            y += step(random_) / 4;
            Editor(HeadlessEditorAction::MouseMoved, x, y, button);
            if (random_() % 3 == 0) Editor(HeadlessEditorAction::Render);
        }
        Editor(HeadlessEditorAction::MouseUp, x, y, 0);
        Editor(HeadlessEditorAction::Render);
    }

    void CheckHandedOut(const char* action) {
        if (!handedOut_ || std::memcmp(handedOut_, handedOutCopy_.data(), handedOutCopy_.size()) == 0) return;
        const std::vector<float> now = torture::WordsOf(handedOut_, handedOutCopy_.size());
        const std::vector<float> then = torture::WordsOf(handedOutCopy_.data(), handedOutCopy_.size());
        std::size_t word = 0;
        while (word + 1 < now.size() && std::memcmp(&now[word], &then[word], sizeof(float)) == 0) ++word;
        char detail[200];
        std::snprintf(detail, sizeof detail,
                      "the bytes a save handed out changed before the next save, after %s (word %zu was %g, now %g)",
                      action, word, static_cast<double>(then[word]), static_cast<double>(now[word]));
        failures_.Report("saved chunk kept", detail);
        handedOut_ = nullptr;  // told once; the next save hands out new bytes
    }

    const StressInstance& instance_;
    Failures& failures_;
    std::mt19937 random_;
    torture::UndefinedWords undefined_;
    std::vector<Chunk> earlierSaves_;
    // What the last save handed out and a copy of it, while it must hold.
    const char* handedOut_ = nullptr;
    Chunk handedOutCopy_;
    std::vector<std::uint8_t> picture_ = std::vector<std::uint8_t>(kEditorWidth * kEditorHeight * 4);
    std::uint64_t actions_ = 0, saves_ = 0, restores_ = 0;
};

struct Options {
    double seconds = 10;
    unsigned seed = std::random_device{}();
};

Options OptionsFrom(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            options.seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: %s [--seconds N] [--seed N]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = OptionsFrom(argc, argv);
    Failures failures;
    StressInstance instance;
    instance.Start(kFirstSampleRate, kMostBlock);
    AudioThread audio(instance, failures, options.seed);
    TransportThread transport(instance, audio, options.seed + 1);
    UserInterface userInterface(instance, failures, options.seed + 2);
    audio.Start();
    transport.Start();

    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    while (Clock::now() < end) userInterface.Act();
    transport.Stop();
    audio.Stop();

    std::printf(
        "torture: %.1f s, seed %u: %llu blocks (%llu frames), %llu user-interface actions (%llu saves, "
        "%llu restores), %llu transport stops\n",
        options.seconds, options.seed, static_cast<unsigned long long>(audio.blocks()),
        static_cast<unsigned long long>(audio.frames()), static_cast<unsigned long long>(userInterface.actions()),
        static_cast<unsigned long long>(userInterface.saves()),
        static_cast<unsigned long long>(userInterface.restores()), static_cast<unsigned long long>(transport.stops()));
    if (!failures.Verdict()) return 1;
    std::printf("torture: every check held\n");
    return 0;
}

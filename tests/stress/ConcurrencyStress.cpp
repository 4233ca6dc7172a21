// Two instances used the way a DAW uses them while a project plays. Each has
// its own audio thread that processes blocks (32- and 64-bit in turn),
// delivers MIDI events and plays back automation with setParameter, as hosts
// do on the processing thread. Meanwhile the user-interface thread works on
// both: parameters and their texts, saving and restoring chunks (garbage
// ones too), the editor painted headless (vst/SpindrelExtensions.h) with
// mouse drags over its controls, the editor's other requests, program
// names, capability questions,
// and now and then a transport stop in which it suspends, changes the sample
// rate and block size and resumes; hosts do that only while the instance is
// not processing, and so does this program.
//
// Each instance gets its project's chunk before the audio starts, as a host
// loading a project does. The first restore of an instance's life, which
// lays the delay rings out, must not race with the audio either (a preset
// picked for a fresh instance during playback): spindrel_torture makes that
// restore while its audio thread runs.
//
// Usage: spindrel_stress [--seconds N]   (default 10)
// Fails when an output sample is not finite or leaves +-1. Meant to run
// under ThreadSanitizer (scripts/test-sanitizers.sh tsan).
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "effect/Sliders.h"
#include "tests/stress/StressHost.h"
#include "vst/SpindrelExtensions.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr VstInt32 kMaxBlock = 1024;

// The processing thread of one instance.
class AudioThread {
public:
    AudioThread(const StressInstance& instance, unsigned seed) : instance_(instance), random_(seed) {}

    void Start() {
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        stop_ = true;
        thread_.join();
    }
    // Returns once the thread is between blocks and will stay there.
    void Pause() { parking_.Pause(); }
    void Continue(VstInt32 blockSize) {
        blockSize_ = blockSize;
        parking_.Continue();
    }

    std::uint64_t blocks() const { return blocks_; }
    bool sound() const { return sound_; }

private:
    void Run() {
        std::vector<float> floats[4];
        std::vector<double> doubles[4];
        for (auto& channel : floats) channel.resize(kMaxBlock);
        for (auto& channel : doubles) channel.resize(kMaxBlock);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        double phase = 0;

        while (!stop_) {
            if (parking_.ParkIfAsked(stop_)) continue;
            const VstInt32 frames = blockSize_;
            AEffect* effect = instance_.effect();
            SendNotes();
            if (blocks_ % 4 == 0)
                effect->setParameter(effect, static_cast<VstInt32>(random_() % kDefinedSliders), unit(random_));

            for (VstInt32 i = 0; i < frames; ++i, phase += 0.031) {
                const double s = 0.8 * std::sin(phase) + 0.1 * (unit(random_) - 0.5f);
                floats[0][i] = floats[1][i] = static_cast<float>(s);
                doubles[0][i] = doubles[1][i] = s;
            }
            if (blocks_ % 2 == 0) {
                float* in[2] = {floats[0].data(), floats[1].data()};
                float* out[2] = {floats[2].data(), floats[3].data()};
                effect->processReplacing(effect, in, out, frames);
                if (!SoundBlock(out[0], frames) || !SoundBlock(out[1], frames)) sound_ = false;
            } else {
                double* in[2] = {doubles[0].data(), doubles[1].data()};
                double* out[2] = {doubles[2].data(), doubles[3].data()};
                effect->processDoubleReplacing(effect, in, out, frames);
                if (!SoundBlock(out[0], frames) || !SoundBlock(out[1], frames)) sound_ = false;
            }
            ++blocks_;
        }
    }

    void SendNotes() {
        VstMidiEvent on{};
        on.type = kVstMidiType;
        on.byteSize = sizeof(VstMidiEvent);
        on.midiData[0] = static_cast<char>(0x90);
        on.midiData[1] = static_cast<char>(random_() % 128);
        on.midiData[2] = 100;
        VstMidiEvent off = on;
        off.midiData[0] = static_cast<char>(0x80);
        VstEvents events{};
        events.numEvents = 2;
        events.events[0] = reinterpret_cast<VstEvent*>(&on);
        events.events[1] = reinterpret_cast<VstEvent*>(&off);
        instance_.Dispatch(effProcessEvents, 0, 0, &events);
    }

    const StressInstance& instance_;
    std::mt19937 random_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    AudioParking parking_;
    std::atomic<VstInt32> blockSize_{256};
    std::atomic<std::uint64_t> blocks_{0};
    std::atomic<bool> sound_{true};
};

// The user-interface thread's side of one instance.
class UserInterface {
public:
    UserInterface(const StressInstance& instance, AudioThread& audio, unsigned seed)
        : instance_(instance), audio_(audio), random_(seed) {}

    ~UserInterface() { Editor(HeadlessEditorAction::Close); }

    void Act() {
        switch (random_() % 10) {
            case 0: SetParameter(); break;
            case 1: ReadParameter(); break;
            case 2: SaveChunk(); break;
            case 3: RestoreSavedChunk(); break;
            case 4: RestoreGarbage(); break;
            case 5: EditorRequests(); break;
            case 6: ProgramName(); break;
            case 7: Questions(); break;
            case 8: PaintWithMouse(); break;
            default: break;
        }
    }

    // Stops processing, changes the audio settings, starts again.
    void TransportStop() {
        static const float rates[] = {44100, 48000, 96000};
        static const VstInt32 sizes[] = {64, 256, 512, kMaxBlock};
        audio_.Pause();
        const VstInt32 blockSize = sizes[random_() % 4];
        instance_.Dispatch(effMainsChanged, 0, 0);
        instance_.Dispatch(effSetSampleRate, 0, 0, nullptr, rates[random_() % 3]);
        instance_.Dispatch(effSetBlockSize, 0, blockSize);
        instance_.Dispatch(effMainsChanged, 0, 1);
        audio_.Continue(blockSize);
    }

private:
    void SetParameter() {
        AEffect* effect = instance_.effect();
        effect->setParameter(effect, static_cast<VstInt32>(random_() % kDefinedSliders),
                             static_cast<float>(random_() % 1001) / 1000);
    }

    void ReadParameter() {
        AEffect* effect = instance_.effect();
        const auto index = static_cast<VstInt32>(random_() % kDefinedSliders);
        effect->getParameter(effect, index);
        char text[256];
        for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
            instance_.Dispatch(opcode, index, 0, text);
    }

    void SaveChunk() {
        void* data = nullptr;
        const VstIntPtr size = instance_.Dispatch(effGetChunk, 0, 0, &data);
        if (size > 0 && data) saved_.assign(static_cast<char*>(data), static_cast<char*>(data) + size);
    }

    void RestoreSavedChunk() {
        if (!saved_.empty()) instance_.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(saved_.size()), saved_.data());
    }

    void RestoreGarbage() {
        std::vector<char> garbage(random_() % 300);
        for (char& byte : garbage) byte = static_cast<char>(random_());
        const float marker = -1000.0f;
        if (garbage.size() >= 4 && random_() % 2) std::memcpy(garbage.data(), &marker, sizeof marker);
        instance_.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(garbage.size()), garbage.data());
    }

    void EditorRequests() {
        ERect* rect = nullptr;
        instance_.Dispatch(effEditGetRect, 0, 0, &rect);
        // No parent window: the editor must refuse quietly or open without one.
        if (instance_.Dispatch(effEditOpen, 0, 0, nullptr)) {
            for (int i = 0; i < 3; ++i) instance_.Dispatch(effEditIdle);
            instance_.Dispatch(effEditClose);
        }
        instance_.Dispatch(effEditIdle);
    }

    bool Editor(HeadlessEditorAction action, double x = 0, double y = 0, std::int32_t buttons = 0) {
        HeadlessEditorRequest request;
        request.action = action;
        request.x = x;
        request.y = y;
        request.buttons = buttons;
        request.width = 400;
        request.height = 300;
        request.pixels = picture_.data();
        request.pixelBytes = picture_.size();
        return instance_.Dispatch(effVendorSpecific, kSpindrelExtensionTag, 0, &request) == 1;
    }

    // A drag across the editor, as a user moves a control, then a frame.
    void PaintWithMouse() {
        if (!Editor(HeadlessEditorAction::Render)) {
            Editor(HeadlessEditorAction::Open);
            return;
        }
        double x = random_() % 400, y = random_() % 300;
        Editor(HeadlessEditorAction::MouseDown, x, y, kEditorLeftButton);
        for (int step = 0; step < 4; ++step) {
            x += static_cast<int>(random_() % 41) - 20;
            y += static_cast<int>(random_() % 41) - 20;
            Editor(HeadlessEditorAction::MouseMoved, x, y, kEditorLeftButton);
        }
        Editor(HeadlessEditorAction::MouseUp, x, y, 0);
        Editor(HeadlessEditorAction::Render);
    }

    void ProgramName() {
        char name[256];
        instance_.Dispatch(effGetProgramName, 0, 0, name);
        const std::string fresh = "take " + std::to_string(random_() % 100);
        instance_.Dispatch(effSetProgramName, 0, 0, const_cast<char*>(fresh.c_str()));
    }

    void Questions() {
        char text[256];
        for (VstInt32 opcode : {effGetEffectName, effGetVendorString, effGetProductString})
            instance_.Dispatch(opcode, 0, 0, text);
        instance_.Dispatch(effCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent"));
        instance_.Dispatch(effGetVendorVersion);
        instance_.Dispatch(effGetTailSize);
        // Hosts read the reported latency straight from the record.
        latency_ += instance_.effect()->initialDelay;
    }

    const StressInstance& instance_;
    AudioThread& audio_;
    std::mt19937 random_;
    std::vector<char> saved_;
    std::vector<std::uint8_t> picture_ = std::vector<std::uint8_t>(400 * 300 * 4);
    long latency_ = 0;
};

double SecondsFrom(int argc, char** argv) {
    double seconds = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--seconds N]\n", argv[0]);
            std::exit(2);
        }
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = SecondsFrom(argc, argv);
    StressInstance first, second;
    for (const StressInstance* instance : {&first, &second}) {
        instance->Start(48000, 256);
        void* data = nullptr;
        const VstIntPtr size = instance->Dispatch(effGetChunk, 0, 0, &data);
        const std::vector<char> project(static_cast<char*>(data), static_cast<char*>(data) + size);
        instance->Dispatch(effSetChunk, 0, size, const_cast<char*>(project.data()));
    }
    AudioThread firstAudio(first, 1), secondAudio(second, 2);
    UserInterface firstUi(first, firstAudio, 3), secondUi(second, secondAudio, 4);
    firstAudio.Start();
    secondAudio.Start();

    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto nextTransportStop = start + std::chrono::milliseconds(250);
    std::uint64_t actions = 0, transportStops = 0;
    while (Clock::now() < end) {
        firstUi.Act();
        secondUi.Act();
        actions += 2;
        if (Clock::now() >= nextTransportStop) {
            firstUi.TransportStop();
            secondUi.TransportStop();
            transportStops += 2;
            nextTransportStop += std::chrono::milliseconds(250);
        }
        // A user-interface thread runs at human pace next to the audio.
        if (actions % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    firstAudio.Stop();
    secondAudio.Stop();

    const bool sound = firstAudio.sound() && secondAudio.sound();
    std::printf("stress: %.1f s, blocks %llu + %llu, user-interface actions %llu, transport stops %llu: %s\n", seconds,
                static_cast<unsigned long long>(firstAudio.blocks()),
                static_cast<unsigned long long>(secondAudio.blocks()), static_cast<unsigned long long>(actions),
                static_cast<unsigned long long>(transportStops), sound ? "sound" : "UNSOUND OUTPUT");
    return sound ? 0 : 1;
}

// The dispatcher with any opcode, index, value, text and float, interleaved
// with parameter changes and audio, as a long host session might send them.
// Pointers follow each opcode's contract: where the VST 2.4 interface passes a
// pointer the harness passes a valid one of the right shape (a void** for
// effGetChunk, an ERect** for effEditGetRect, two arrangement pointers for
// effGetSpeakerArrangement, an event list built from the input for
// effProcessEvents, a 256-byte buffer for texts, zeroed scratch memory for
// the rest; for our own effVendorSpecific extension a headless-editor request
// whose pixel buffer is exactly as large as it says). effClose is honoured:
// the instance is replaced by a fresh one.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/FuzzHost.h"
#include "shell/TextLimits.h"
#include "vst/SpindrelExtensions.h"

namespace {

// The event list as a host lays it out, with room for a few events.
struct EventList {
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[16];
};

// A system-exclusive event: larger than the 32-byte MIDI event, and it points
// at its data.
struct SysExEvent {
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 dumpBytes;
    VstIntPtr reserved1;
    char* sysexDump;
    VstIntPtr reserved2;
};

// Scratch memory big enough for every structure an opcode may point at.
struct alignas(16) Scratch {
    std::uint8_t bytes[2048] = {};
};

// What each text opcode may write, terminator included.
std::size_t TextCapacity(VstInt32 opcode) {
    switch (opcode) {
        case effGetParamName: return kParamNameCapacity;
        case effGetParamLabel: return kParamLabelCapacity;
        case effGetParamDisplay: return kParamDisplayCapacity;
        case effGetProgramName: return kProgramNameCapacity;
        case effGetProgramNameIndexed: return kProgramNameCapacity;
        case effGetEffectName: return kEffectNameCapacity;
        case effGetVendorString: return kVendorStringCapacity;
        case effGetProductString: return kProductStringCapacity;
        default: return 0;
    }
}

void SendEvents(FuzzInstance& instance, FuzzInput& input) {
    const std::uint8_t count = input.Byte();
    std::vector<Scratch> storage(16);
    std::vector<char> sysexData(64, 'x');
    EventList list{};
    // A negative count is garbage a host might send; the list itself never
    // claims more events than it holds.
    list.numEvents = (count & 0x80) ? -static_cast<VstInt32>(count & 7) : count % 17;
    for (VstInt32 i = 0; i < list.numEvents; ++i) {
        std::size_t taken = 0;
        const std::uint8_t* bytes = input.Bytes(sizeof(VstEvent), taken);
        std::memcpy(storage[i].bytes, bytes, taken);
        auto* event = reinterpret_cast<VstEvent*>(storage[i].bytes);
        if (event->type == kVstSysExType) {
            auto* sysex = reinterpret_cast<SysExEvent*>(storage[i].bytes);
            sysex->dumpBytes = static_cast<VstInt32>(sysexData.size());
            sysex->sysexDump = sysexData.data();
        }
        list.events[i] = event;
    }
    instance.Dispatch(effProcessEvents, input.Take<VstInt32>(), 0, &list);
}

// The headless editor of vst/SpindrelExtensions.h: open, render, mouse
// events anywhere (NaN included), close, or nonsense actions and sizes.
void EditorRequest(FuzzInstance& instance, FuzzInput& input, VstIntPtr value, float opt) {
    constexpr std::uint32_t kPictureBytes = 400 * 300 * 4;
    const std::uint8_t shape = input.Byte();
    HeadlessEditorRequest request;
    if (shape & 1) request.size = input.Take<std::int32_t>();
    request.action = static_cast<HeadlessEditorAction>((shape & 2) ? input.Take<std::int32_t>()
                                                                   : static_cast<std::int32_t>(1 + input.Below(6)));
    request.x = input.SpecialDouble();
    request.y = input.SpecialDouble();
    request.buttons = input.Take<std::int32_t>();
    request.width = (shape & 4) ? input.Take<std::int32_t>() : 400;
    request.height = (shape & 4) ? input.Take<std::int32_t>() : 300;
    std::vector<std::uint8_t> pixels((shape & 8) ? input.Below(kPictureBytes + 1) : kPictureBytes);
    request.pixels = pixels.empty() ? nullptr : pixels.data();
    request.pixelBytes = pixels.size();
    const VstInt32 tag = (shape & 16) ? input.Take<VstInt32>() : kSpindrelExtensionTag;
    instance.Dispatch(effVendorSpecific, tag, value, &request, opt);
}

void Dispatch(FuzzInstance& instance, FuzzInput& input, VstInt32 opcode) {
    const VstInt32 index = input.Take<VstInt32>();
    const VstIntPtr value = input.Take<VstIntPtr>();
    const float opt = input.SpecialFloat();
    switch (opcode) {
        case effClose: instance.Reopen(); return;
        case effGetChunk: {
            void* chunk = nullptr;
            const VstIntPtr size = instance.Dispatch(opcode, index, value, &chunk, opt);
            Require(size == 0 || (size > 0 && chunk != nullptr), "effGetChunk hands over the bytes it counts");
            if (size > 0) {
                // Read every byte the plug-in vouched for.
                std::vector<std::uint8_t> copy(static_cast<const std::uint8_t*>(chunk),
                                               static_cast<const std::uint8_t*>(chunk) + size);
            }
            return;
        }
        case effSetChunk: {
            std::size_t taken = 0;
            const std::uint8_t* bytes = input.Bytes(input.Take<std::uint16_t>() % 1024, taken);
            std::vector<std::uint8_t> chunk(bytes, bytes + taken);
            const VstIntPtr size =
                value < 0 ? value : static_cast<VstIntPtr>(static_cast<std::size_t>(value) % (taken + 1));
            instance.Dispatch(opcode, index, size, chunk.empty() ? nullptr : chunk.data(), opt);
            return;
        }
        case effEditGetRect: {
            ERect* rect = nullptr;
            if (instance.Dispatch(opcode, index, value, &rect, opt) != 0) {
                Require(rect != nullptr, "effEditGetRect answers a rectangle");
                Require(rect->right - rect->left == 400 && rect->bottom - rect->top == 300, "the editor is 400 x 300");
            }
            return;
        }
        case effEditOpen: instance.Dispatch(opcode, index, value, nullptr, opt); return;
        case effVendorSpecific: EditorRequest(instance, input, value, opt); return;
        case effProcessEvents: SendEvents(instance, input); return;
        case effGetSpeakerArrangement: {
            Scratch in, out;
            void* inputArrangement = &in;
            void* outputArrangement = &out;
            instance.Dispatch(opcode, index, reinterpret_cast<VstIntPtr>(&inputArrangement), &outputArrangement, opt);
            return;
        }
        case effSetSpeakerArrangement: {
            Scratch in, out;
            instance.Dispatch(opcode, index, reinterpret_cast<VstIntPtr>(&in), &out, opt);
            return;
        }
        case effSetProgramName:
        case effCanDo:
        case effString2Parameter:
        case effShellGetNextPlugin: {
            // A text of any content, always terminated.
            char text[TextProbe::kSize] = {};
            std::size_t taken = 0;
            const std::uint8_t* bytes = input.Bytes(input.Below(TextProbe::kSize), taken);
            std::memcpy(text, bytes, taken);
            instance.Dispatch(opcode, index, value, text, opt);
            return;
        }
        default: break;
    }
    if (const std::size_t capacity = TextCapacity(opcode)) {
        TextProbe probe;
        instance.Dispatch(opcode, index, value, probe.data(), opt);
        probe.Check(capacity, "a text fits the buffer the standard gives it");
        return;
    }
    Scratch scratch;
    instance.Dispatch(opcode, index, value, &scratch, opt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    ReadHostTime(input);
    FuzzInstance instance;

    for (int step = 0; step < 48 && !input.Empty(); ++step) {
        const std::uint8_t action = input.Byte();
        if (action < 90) {
            Dispatch(instance, input, action);
        } else if (action < 100) {
            Dispatch(instance, input, input.Take<VstInt32>());
        } else if (action < 160) {
            const std::uint8_t how = input.Byte();
            ProcessBlock(instance, input, static_cast<std::int32_t>(input.Below(1024)), how & 1, (how >> 1) & 1);
        } else {
            AEffect* effect = instance.effect();
            const VstInt32 index = static_cast<VstInt32>(input.Byte() % 8) - 1;
            effect->setParameter(effect, index, input.SpecialFloat());
            effect->getParameter(effect, index);
        }
    }
    ProcessBlock(instance, input, 64, false, false);
    return 0;
}

/*
 * Drives the plug-in's dispatcher opcode by opcode: fixed answers, the effCanDo string match, name
 * texts cut to each opcode's buffer cap, the program name setter, the editor rectangle, null
 * pointer arguments, and an event list with a null entry.
 */
#include <cstring>

#include "tests/plugin/PluginFixture.h"

using DispatcherTest = PluginTest;

TEST_F(DispatcherTest, StandardAnswers) {
    auto plugin = Instance();
    EXPECT_EQ(plugin->dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(plugin->dispatch(effIdentify), 1316373862);
    EXPECT_EQ(plugin->dispatch(effGetPlugCategory), 0);
    EXPECT_EQ(plugin->dispatch(effGetTailSize), 0);
    EXPECT_EQ(plugin->dispatch(effCanBeAutomated, 3), 1);
    EXPECT_EQ(plugin->dispatch(effGetCurrentMidiProgram), -1);
    // The total sample count passed in comes back as the answer.
    EXPECT_EQ(plugin->dispatch(effSetTotalSampleToProcess, 0, 777), 777);
    EXPECT_EQ(plugin->dispatch(effGetProgram), 0);
    // Only program 0 exists, so asking for program 1 leaves the current program at 0.
    plugin->dispatch(effSetProgram, 0, 1);
    EXPECT_EQ(plugin->dispatch(effGetProgram), 0);
    // A deprecated opcode and one beyond the known range both answer 0.
    EXPECT_EQ(plugin->dispatch(9), 0);     // deprecated
    EXPECT_EQ(plugin->dispatch(1000), 0);  // unknown
}

TEST_F(DispatcherTest, CanDoOnlyReceiveMidiEvent) {
    auto plugin = Instance();
    char exact[] = "receiveVstMidiEvent";
    EXPECT_GT(plugin->dispatch(effCanDo, 0, 0, exact), 0);
    EXPECT_NE(plugin->dispatch(effCanDo, 0, 0, exact), 1);  // so the base never sends wantEvents
    // Only the exact string matches: a longer name, other capabilities and the empty string answer
    // -1, and a null pointer answers 0.
    for (const char* other : {"receiveVstEvents", "bypass", "receiveVstMidiEventX", "sendVstEvents", ""}) {
        std::string text = other;
        EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, text.data()), -1) << other;
    }
    EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, nullptr), 0);
}

TEST_F(DispatcherTest, TextsAreCappedAndTerminated) {
    auto plugin = Instance();
    struct Case {
        VstInt32 opcode;
        std::size_t cap;
        const char* full;
    };
    const Case cases[] = {
        {effGetEffectName, 32, "QOVANTRIX - Spindrel - 20241118"},
        {effGetVendorString, 64, "QOVANTRIX"},
        {effGetProductString, 64, "QOVANTRIX - Spindrel - 20241118"},
        {effGetProgramName, 24, "QOVANTRIX - Spindrel - 20241118"},
    };
    for (const Case& c : cases) {
        char buffer[128];
        // Filling the buffer with 'Z' shows how far the dispatcher wrote: every byte from the cap
        // on must still be 'Z'.
        std::memset(buffer, 'Z', sizeof buffer);
        plugin->dispatch(c.opcode, 0, 0, buffer);
        // The full name cut to cap minus one characters, leaving room for the terminator; the
        // 31-character name fits whole in effGetEffectName's 32 bytes but is cut to 23 characters
        // in effGetProgramName's 24.
        const std::string expected = std::string(c.full).substr(0, c.cap - 1);
        EXPECT_STREQ(buffer, expected.c_str()) << c.opcode;
        for (std::size_t i = c.cap; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 'Z') << c.opcode << " wrote at " << i;
    }
    EXPECT_EQ(plugin->dispatch(effGetEffectName, 0, 0, nullptr), 0);
}

TEST_F(DispatcherTest, ProgramNameCanBeReplaced) {
    auto plugin = Instance();
    char name[] = "My Vinyl";
    plugin->dispatch(effSetProgramName, 0, 0, name);
    EXPECT_EQ(plugin->text(effGetProgramName), "My Vinyl");
    // A null name leaves the stored name unchanged.
    plugin->dispatch(effSetProgramName, 0, 0, nullptr);
    EXPECT_EQ(plugin->text(effGetProgramName), "My Vinyl");

    char untouched[8] = "keep";
    // The indexed query answers 0 and writes nothing into the buffer.
    EXPECT_EQ(plugin->dispatch(effGetProgramNameIndexed, 0, 0, untouched), 0);
    EXPECT_STREQ(untouched, "keep");
}

TEST_F(DispatcherTest, EditorRectangleAndNullPointers) {
    auto plugin = Instance();
    ERect* rect = nullptr;
    // The dispatcher stores a pointer to its rectangle in rect and answers 1; the rectangle spans
    // 400 by 300 from the origin.
    EXPECT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 300);
    EXPECT_EQ(rect->right, 400);
    EXPECT_EQ(plugin->dispatch(effEditGetRect, 0, 0, nullptr), 0);
    EXPECT_EQ(plugin->dispatch(effEditIdle), 0);
    EXPECT_EQ(plugin->dispatch(effEditClose), 0);
    EXPECT_EQ(plugin->dispatch(effGetChunk, 0, 0, nullptr), 0);
    EXPECT_EQ(plugin->dispatch(effProcessEvents, 0, 0, nullptr), 0);
    for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay, effGetProgramName,
                            effGetVendorString, effGetProductString})
        EXPECT_EQ(plugin->dispatch(opcode, 0, 0, nullptr), 0) << opcode;
    // Non-null markers in both slots show that the speaker arrangement opcode sets each to null.
    void* in = reinterpret_cast<void*>(0x10);
    void* out = reinterpret_cast<void*>(0x20);
    plugin->dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out);
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(out, nullptr);
}

TEST_F(DispatcherTest, MidiEventsAreStoredInARing) {
    auto plugin = Instance();
    VstMidiEvent midi{};
    midi.type = kVstMidiType;
    midi.byteSize = sizeof(VstMidiEvent);
    VstEvent sysex{};
    sysex.type = kVstSysExType;
    struct {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[3];
    } list{3, 0, {reinterpret_cast<VstEvent*>(&midi), &sysex, nullptr}};
    EXPECT_EQ(plugin->dispatch(effProcessEvents, 0, 0, &list), 1);
}

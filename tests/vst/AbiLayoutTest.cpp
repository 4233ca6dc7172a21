// The record layouts are checked at compile time in the header; this pins
// the numbers hosts compare against.
#include <gtest/gtest.h>

#include "vst/vst_abi.h"

TEST(AbiLayout, RecordSizesAndConstants) {
    EXPECT_EQ(sizeof(AEffect), 192u);
    EXPECT_EQ(sizeof(VstTimeInfo), 88u);
    EXPECT_EQ(sizeof(VstMidiEvent), 32u);
    EXPECT_EQ(kEffectMagic, ('V' << 24) | ('s' << 16) | ('t' << 8) | 'P');
    EXPECT_EQ(kVstIdentify, ('N' << 24) | ('v' << 16) | ('E' << 8) | 'f');
}

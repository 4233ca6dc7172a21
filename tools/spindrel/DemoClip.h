// The demo's music, made at run time so the tool ships no audio: a short
// chord progression (pad, plucked arpeggio, bass, kick, snare and hi-hat) in
// 44.1 kHz stereo that fades out, then seconds of digital silence in which
// the plug-in's noise gate is heard closing.
#pragma once

#include <vector>

struct StereoClip {
    int sampleRate = 0;
    std::vector<float> left;
    std::vector<float> right;
};

StereoClip SynthesiseDemoClip();

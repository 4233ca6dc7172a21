// The VST 2.4 binary of the same effect, beside the LV2 one: the reference
// the LV2 plug-in must sound, save and show like.
#pragma once

#include <memory>
#include <string>

#include "tests/lv2/LilvHost.h"
#include "tools/host/HostedPlugin.h"

// A started instance of the built spindrel.so (open, rate, block size, resume).
std::unique_ptr<HostedPlugin> MakeVstTwin(float sampleRate);

// Each binary gives its k-th instance in a process the k-th noise seed (its
// first gets 1): instances compared for sound must be the same k-th of their
// binaries. Makes and drops instances of whichever binary is behind.
void AlignNoiseSeeds(LilvHost& host);

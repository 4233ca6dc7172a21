// What hosts and saved projects know the VST 3 plug-in by. The class ids
// never change: a project saved today must find the processor and its
// controller in every later build, on either platform.
#pragma once

#include "vst3/Uid.h"

namespace vst3ids {

constexpr Steinberg::Uid kProcessorUid = Steinberg::makeUid(0x8E81135F, 0xE98FE179, 0x4DC51083, 0x23993D58);
constexpr Steinberg::Uid kControllerUid = Steinberg::makeUid(0xCAEA9B2C, 0xBC0D690A, 0xACA047A8, 0x0DBBAA56);

constexpr char kSubCategories[] = "Fx";
constexpr char kVersion[] = "1.0.0";

// The processor's message that hands its running effect to the controller.
constexpr char kEffectMessageId[] = "SpindrelEffect";
constexpr char kEffectAttribute[] = "effect";
constexpr char kModuleAttribute[] = "module";

}  // namespace vst3ids

// The VST 3 scalar types and result codes as both 64-bit targets see them.
// Written from the published binary facts; declares nothing but the types the
// interfaces in this folder pass.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define VST3_EXPORT extern "C" __declspec(dllexport)
#else
#define VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace Steinberg {

using int8 = char;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;

using char8 = char;
using char16 = char16_t;
using TChar = char16;
// One byte: a wider type would read whatever the caller left in the upper bits.
using TBool = uint8;
using tresult = int32;
// Raw id bytes, not text: they may hold zeros.
using TUID = char[16];
using FIDString = const char8*;

// Windows hosts use the COM values; elsewhere every failure but kNoInterface
// is positive, so success is tested by equality with kResultOk only.
#if defined(_WIN32)
constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = kResultOk;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
constexpr tresult kNoInterface = -1;
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = kResultOk;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
#endif

namespace Vst {

using String128 = TChar[128];
constexpr int32 kString128Units = 128;
using CString = const char8*;

using ParamID = uint32;
using ParamValue = double;
using SampleRate = double;
using TQuarterNotes = double;
using TSamples = int64;
using Sample32 = float;
using Sample64 = double;
using SpeakerArrangement = uint64;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;

}  // namespace Vst

namespace Linux {

using FileDescriptor = int;
using TimerInterval = uint64;

}  // namespace Linux

static_assert(sizeof(TBool) == 1 && sizeof(tresult) == 4 && sizeof(TUID) == 16, "VST 3 scalar sizes");
static_assert(sizeof(Vst::String128) == 256, "String128 is 128 UTF-16 units");
static_assert(sizeof(Linux::FileDescriptor) == 4 && sizeof(Linux::TimerInterval) == 8, "run loop scalar sizes");

}  // namespace Steinberg

// The edit controller: parameters as the host lists, converts and automates
// them, and the host's handler that receives the controller's edits.
#pragma once

#include <cstddef>

#include "vst3/FUnknown.h"

namespace Steinberg {

// createView returns only a pointer, so a forward declaration is enough.
class IPlugView;

namespace Vst {

// The root unit has id 0; kNoParentUnitId (-1) marks a unit without a parent.
constexpr UnitID kRootUnitId = 0;
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;
// All bits set marks no parameter; kMaxParamId has the top bit clear.
constexpr ParamID kNoParamId = 0xFFFFFFFF;
constexpr ParamID kMaxParamId = 0x7FFFFFFF;

// createView's name for the editor.
constexpr FIDString kEditorViewName = "editor";

// Filled by getParameterInfo for each index from 0 up to getParameterCount() - 1.
struct ParameterInfo {
    // flags
    static constexpr int32 kNoFlags = 0;
    // Flags are ORed together: kCanAutomate | kIsList gives 0x9.
    static constexpr int32 kCanAutomate = 0x1;
    static constexpr int32 kIsReadOnly = 0x2;
    static constexpr int32 kIsWrapAround = 0x4;
    static constexpr int32 kIsList = 0x8;
    static constexpr int32 kIsHidden = 0x10;
    static constexpr int32 kIsProgramChange = 0x8000;
    static constexpr int32 kIsBypass = 0x10000;

    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // 0: continuous; N: N + 1 values, normalised i / N.
    int32 stepCount;
    // Lies in 0..1; with stepCount 4 the values are 0, 0.25, 0.5, 0.75 and 1, so 0.5 selects the
    // third.
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};

// restartComponent flags.
constexpr int32 kReloadComponent = 0x1;
// Flags are ORed together for restartComponent: kIoChanged | kLatencyChanged gives 0xA.
constexpr int32 kIoChanged = 0x2;
constexpr int32 kParamValuesChanged = 0x4;
constexpr int32 kLatencyChanged = 0x8;
constexpr int32 kParamTitlesChanged = 0x10;
constexpr int32 kIoTitlesChanged = 0x80;

// The host's handler: performEdit calls for a parameter go between a beginEdit and an endEdit with
// the same id.
class IComponentHandler : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

    virtual tresult beginEdit(ParamID id) = 0;
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    virtual tresult restartComponent(int32 flags) = 0;
};

// startGroupEdit and finishGroupEdit bracket several parameter edits as one.
class IComponentHandler2 : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);

    virtual tresult setDirty(TBool state) = 0;
    virtual tresult requestOpenEditor(FIDString name) = 0;
    virtual tresult startGroupEdit() = 0;
    virtual tresult finishGroupEdit() = 0;
};

class IEditController : public IPluginBase {
public:
    using Base = IPluginBase;
    static constexpr Uid iid = makeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

    virtual tresult setComponentState(IBStream* state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    virtual int32 getParameterCount() = 0;
    virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
    virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
    // These two convert between the 0..1 normalized value and the parameter's plain value, in
    // either direction.
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    // Asked with kEditorViewName to obtain the editor view.
    virtual IPlugView* createView(FIDString name) = 0;
};

class IEditController2 : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);

    virtual tresult setKnobMode(int32 mode) = 0;
    virtual tresult openHelp(TBool onlyCheck) = 0;
    virtual tresult openAboutBox(TBool onlyCheck) = 0;
};

// Each String128 takes 256 bytes: title starts at 4, shortTitle at 260 and units at 516, which
// puts stepCount at 772. defaultNormalizedValue is 8-aligned at 776, unitId and flags follow at
// 784 and 788, and the record totals 792 bytes.
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8, "ParameterInfo layout");
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260 &&
                  offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772 &&
                  offsetof(ParameterInfo, defaultNormalizedValue) == 776 && offsetof(ParameterInfo, unitId) == 784 &&
                  offsetof(ParameterInfo, flags) == 788,
              "ParameterInfo offsets");

}  // namespace Vst
}  // namespace Steinberg

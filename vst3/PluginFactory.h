// The module's factory and its records, and the entry points a host looks up
// by name.
#pragma once

#include <cstddef>

#include "vst3/FUnknown.h"

namespace Steinberg {

// The factory's own record, filled by getFactoryInfo. Its three char8 arrays take 64 + 256 + 128 =
// 448 bytes, so flags sits at offset 448 and the record is 452 bytes, as the asserts at the end
// check.
struct PFactoryInfo {
    static constexpr int32 kURLSize = 256;
    static constexpr int32 kEmailSize = 128;
    static constexpr int32 kNameSize = 64;
    static constexpr int32 kClassesDiscardable = 0x1;
    static constexpr int32 kLicenseCheck = 0x2;
    static constexpr int32 kComponentNonDiscardable = 0x8;
    static constexpr int32 kUnicode = 0x10;

    char8 vendor[kNameSize];
    char8 url[kURLSize];
    char8 email[kEmailSize];
    int32 flags;
};

struct PClassInfo {
    // The largest int32, used as a cardinality for a class with any number of instances.
    static constexpr int32 kManyInstances = 0x7FFFFFFF;
    static constexpr int32 kCategorySize = 32;
    static constexpr int32 kNameSize = 64;

    TUID cid;
    int32 cardinality;
    char8 category[kCategorySize];
    char8 name[kNameSize];
};

// Begins with PClassInfo's four fields at the same sizes, so its first 116 bytes lay out as a
// PClassInfo. The added fields start at offset 116.
struct PClassInfo2 {
    static constexpr int32 kVendorSize = 64;
    static constexpr int32 kVersionSize = 64;
    static constexpr int32 kSubCategoriesSize = 128;

    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    char8 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[kSubCategoriesSize];
    char8 vendor[kVendorSize];
    char8 version[kVersionSize];
    char8 sdkVersion[kVersionSize];
};

// Has PClassInfo2's fields, but name, vendor and both versions are char16, twice as wide. So name
// ends at 180 rather than 116, and every later offset moves.
struct PClassInfoW {
    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    char16 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[PClassInfo2::kSubCategoriesSize];
    char16 vendor[PClassInfo2::kVendorSize];
    char16 version[PClassInfo2::kVersionSize];
    char16 sdkVersion[PClassInfo2::kVersionSize];
};

// PClassInfo2/W classFlags.
constexpr uint32 kDistributable = 0x1;
constexpr uint32 kSimpleModeSupported = 0x2;

constexpr const char8* kVstAudioEffectClass = "Audio Module Class";
constexpr const char8* kVstComponentControllerClass = "Component Controller Class";
constexpr const char8* kVstVersionString = "VST 3.8.0";

// The methods' order is the order of the hosts' slots. createInstance gets its ids as 16 raw bytes
// typed FIDString; they may hold zeros, so compare them with Uid::matches and never as strings.
class IPluginFactory : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = makeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 countClasses() = 0;
    virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
    virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;
};

// Base is IPluginFactory, so Implements::find answers that id too, with the same subobject.
// getClassInfo2 takes the slot after createInstance.
class IPluginFactory2 : public IPluginFactory {
public:
    using Base = IPluginFactory;
    static constexpr Uid iid = makeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

    virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;
};

// Listing only IPluginFactory3 in Implements answers all three factory ids, because find steps
// through each Base until it reaches FUnknown.
class IPluginFactory3 : public IPluginFactory2 {
public:
    using Base = IPluginFactory2;
    static constexpr Uid iid = makeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

    virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult setHostContext(FUnknown* context) = 0;
};

// The module's exported entry points, by the names hosts look up.
using GetFactoryProc = IPluginFactory* (*)();
using InitDllProc = bool (*)();
using ExitDllProc = bool (*)();
using ModuleEntryProc = bool (*)(void* sharedLibraryHandle);
using ModuleExitProc = bool (*)();

// alignof 4 comes from the int32 and uint32 members. Char arrays add no padding, so each size is
// the plain sum of the fields.
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4, "PFactoryInfo layout");
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320 &&
                  offsetof(PFactoryInfo, flags) == 448,
              "PFactoryInfo offsets");
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4, "PClassInfo layout");
static_assert(offsetof(PClassInfo, cardinality) == 16 && offsetof(PClassInfo, category) == 20 &&
                  offsetof(PClassInfo, name) == 52,
              "PClassInfo offsets");
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4, "PClassInfo2 layout");
static_assert(offsetof(PClassInfo2, classFlags) == 116 && offsetof(PClassInfo2, subCategories) == 120 &&
                  offsetof(PClassInfo2, vendor) == 248 && offsetof(PClassInfo2, version) == 312 &&
                  offsetof(PClassInfo2, sdkVersion) == 376,
              "PClassInfo2 offsets");
static_assert(sizeof(PClassInfoW) == 696 && alignof(PClassInfoW) == 4, "PClassInfoW layout");
static_assert(offsetof(PClassInfoW, name) == 52 && offsetof(PClassInfoW, classFlags) == 180 &&
                  offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312 &&
                  offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568,
              "PClassInfoW offsets");

}  // namespace Steinberg

/*
 * Implements the module's class factory over a fixed table of two entries, processor first and
 * then controller, each with its class id, category, flags, subcategories and a creator. The three
 * getClassInfo forms look the entry up by index and fill the fields they share through FillShared
 * or FillExtended. They then write the name and version texts as narrow chars or UTF-16.
 * createInstance matches the class id against each entry, creates the object and hands back only
 * the interface the caller asked for.
 */
#include "vst3plugin/Factory.h"

#include <iterator>

#include "effect/Identity.h"
#include "vst3plugin/Controller.h"
#include "vst3plugin/Identifiers.h"
#include "vst3plugin/NoThrow.h"
#include "vst3plugin/Processor.h"
#include "vst3plugin/Text.h"

using namespace Steinberg;

namespace {

struct ClassEntry {
    const Uid& cid;
    const char* category;
    uint32 classFlags;
    const char* subCategories;
    // A new object holding the one reference the caller gets.
    FUnknown* (*create)();
};

// Processor first: hosts list the effect by it. Not distributable: the
// controller reaches the processor's effect inside this module.
const ClassEntry kClasses[] = {
    {vst3ids::kProcessorUid, kVstAudioEffectClass, 0, vst3ids::kSubCategories,
     [] { return static_cast<FUnknown*>(static_cast<Vst::IComponent*>(new Processor)); }},
    {vst3ids::kControllerUid, kVstComponentControllerClass, 0, "",
     [] { return static_cast<FUnknown*>(static_cast<Vst::IEditController*>(new Controller)); }},
};

// Bounds the host's index against the table: a negative or too large index gives null, which the
// callers turn into kInvalidArgument.
const ClassEntry* EntryAt(int32 index) {
    return index >= 0 && index < static_cast<int32>(std::size(kClasses)) ? &kClasses[index] : nullptr;
}

// What the three forms of class information share; their texts differ in
// width, so each form writes its own.
template <class Info>
void FillShared(const ClassEntry& entry, Info& info) {
    // Zeroing first leaves every field not written below empty, including the unused tail of each
    // text.
    info = Info{};
    entry.cid.copyTo(info.cid);
    info.cardinality = PClassInfo::kManyInstances;
    CopyToChars(info.category, entry.category);
}

template <class Info>
void FillExtended(const ClassEntry& entry, Info& info) {
    FillShared(entry, info);
    info.classFlags = entry.classFlags;
    CopyToChars(info.subCategories, entry.subCategories);
}

}  // namespace

tresult Factory::getFactoryInfo(PFactoryInfo* info) {
    if (info == nullptr) return kInvalidArgument;
    *info = PFactoryInfo{};
    CopyToChars(info->vendor, kEffectVendor);
    // kUnicode declares the classes' texts as Unicode.
    info->flags = PFactoryInfo::kUnicode;
    return kResultOk;
}

int32 Factory::countClasses() { return static_cast<int32>(std::size(kClasses)); }

tresult Factory::getClassInfo(int32 index, PClassInfo* info) {
    const ClassEntry* const entry = EntryAt(index);
    if (entry == nullptr || info == nullptr) return kInvalidArgument;
    FillShared(*entry, *info);
    CopyToChars(info->name, kEffectTitle);
    return kResultOk;
}

tresult Factory::getClassInfo2(int32 index, PClassInfo2* info) {
    const ClassEntry* const entry = EntryAt(index);
    if (entry == nullptr || info == nullptr) return kInvalidArgument;
    FillExtended(*entry, *info);
    CopyToChars(info->name, kEffectTitle);
    CopyToChars(info->vendor, kEffectVendor);
    CopyToChars(info->version, vst3ids::kVersion);
    CopyToChars(info->sdkVersion, kVstVersionString);
    return kResultOk;
}

tresult Factory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
    const ClassEntry* const entry = EntryAt(index);
    if (entry == nullptr || info == nullptr) return kInvalidArgument;
    FillExtended(*entry, *info);
    CopyToUtf16(info->name, kEffectTitle);
    CopyToUtf16(info->vendor, kEffectVendor);
    CopyToUtf16(info->version, vst3ids::kVersion);
    CopyToUtf16(info->sdkVersion, kVstVersionString);
    return kResultOk;
}

tresult Factory::createInstance(FIDString cid, FIDString iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    for (const ClassEntry& entry : kClasses) {
        if (!entry.cid.matches(cid)) continue;
        // NoThrow keeps an exception from allocation or construction from reaching the host.
        return NoThrow([&] {
            FUnknown* const object = entry.create();
            // On success queryInterface adds the caller's reference, so releasing the creator's
            // one leaves exactly that; on failure the object loses its only reference.
            const tresult result = object->queryInterface(iid, obj);
            // The caller keeps the reference queryInterface added, or nothing.
            object->release();
            return result;
        });
    }
    // An unknown class id answers kNoInterface, with obj left null.
    return kNoInterface;
}

// The module and its factory as a host's scan reads them: the entry points,
// the vendor, the two classes in all three forms of class info, and what a
// host's mistakes get.
#include <cstring>
#include <string>

#include "tests/vst3/Vst3Fixture.h"
#include "vst3/Component.h"
#include "vst3/EditController.h"
#include "vst3/PluginFactory.h"

using namespace Steinberg;

namespace {

constexpr char kVendor[] = "QOVANTRIX";
constexpr char kVersion[] = "1.0.0";
constexpr char kSdkVersion[] = "VST 3.8.0";
// Also the first index out of range in the refusal test.
constexpr int32 kClasses = 2;

// What the scan must read for each class, by its index.
struct ExpectedClass {
    const Uid& cid;
    const char* category;
    const char* subCategories;
};
// The factory must list the processor, with the Fx subcategory, at index 0 and the controller,
// with an empty one, at index 1.
const ExpectedClass kClassesListed[kClasses] = {
    {kProcessorCid, "Audio Module Class", "Fx"},
    {kControllerCid, "Component Controller Class", ""},
};

class FactoryTest : public Vst3Test {
protected:
    // The name the VST 2.4 plug-in gives for itself.
    static std::string VstEffectName() {
        // Asks a VST 2.4 instance from VstTwin for its effect name. With no instance the name is
        // empty, and the find check in the listing test then fails.
        const auto vst = VstTwin(44100, 512);
        return vst ? vst->text(effGetEffectName) : std::string();
    }

    template <class I>
    IPtr<I> factoryAs() {
        // Queries the module's factory for interface I. The pointer is null when the factory does
        // not answer to it.
        return IPtr<I>::query(Module().factory());
    }
};

}  // namespace

TEST_F(FactoryTest, ExportsTheEntryPointsHostsLookUp) {
#if defined(_WIN32)
    const char* const names[] = {"GetPluginFactory", "InitDll", "ExitDll"};
#else
    const char* const names[] = {"GetPluginFactory", "ModuleEntry", "ModuleExit"};
#endif
    for (const char* name : names) EXPECT_NE(Module().symbol(name), nullptr) << name;
}

TEST_F(FactoryTest, GetPluginFactoryHandsOutTheSameFactoryWithAReference) {
    const auto getFactory = reinterpret_cast<GetFactoryProc>(Module().symbol("GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
    // GetPluginFactory hands over a reference. adopt takes it without adding one, so dropping
    // `again` releases exactly that reference.
    const auto again = IPtr<IPluginFactory>::adopt(getFactory());
    EXPECT_EQ(again.get(), Module().factory());
}

TEST_F(FactoryTest, FactoryInfoNamesTheVendorAndUnicode) {
    PFactoryInfo info;
    // Filling with 'x' first means a field the factory leaves unwritten or unterminated shows up
    // as a mismatch.
    std::memset(&info, 'x', sizeof info);
    ASSERT_EQ(Module().factory()->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, kVendor);
    // url and email may hold anything, as long as a terminator falls inside the array.
    EXPECT_NE(std::memchr(info.url, 0, sizeof info.url), nullptr);
    EXPECT_NE(std::memchr(info.email, 0, sizeof info.email), nullptr);
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    EXPECT_NE(Module().factory()->getFactoryInfo(nullptr), kResultOk);
}

TEST_F(FactoryTest, AnswersEveryFactoryInterfaceAndItsBases) {
    const auto factory3 = factoryAs<IPluginFactory3>();
    ASSERT_TRUE(factory3);
    // Cast to the base so the comparison uses the same subobject address that Module().factory()
    // gives.
    EXPECT_EQ(static_cast<IPluginFactory*>(factory3.get()), Module().factory());
    EXPECT_TRUE(factoryAs<IPluginFactory2>());
    EXPECT_EQ(factoryAs<FUnknown>().get(), static_cast<FUnknown*>(Module().factory()));
    // The factory is not a component, so asking it for IComponent must give null.
    EXPECT_FALSE(factoryAs<Vst::IComponent>());
}

TEST_F(FactoryTest, ListsTheEffectAndItsControllerInEveryForm) {
    IPluginFactory& factory = *Module().factory();
    const auto factory2 = factoryAs<IPluginFactory2>();
    const auto factory3 = factoryAs<IPluginFactory3>();
    ASSERT_TRUE(factory2 && factory3);
    // Hosts list the effect by the name the VST 2.4 plug-in gives.
    const std::string name = VstEffectName();
    EXPECT_NE(name.find("Spindrel"), std::string::npos) << name;
    ASSERT_EQ(factory.countClasses(), kClasses);

    for (int32 i = 0; i < kClasses; ++i) {
        SCOPED_TRACE(i);
        const ExpectedClass& expected = kClassesListed[i];
        PClassInfo info;
        std::memset(&info, 'x', sizeof info);
        ASSERT_EQ(factory.getClassInfo(i, &info), kResultOk);
        EXPECT_TRUE(expected.cid.matches(info.cid));
        EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ(info.category, expected.category);
        // Every class, the controller included, carries the effect's name.
        EXPECT_EQ(info.name, name);

        PClassInfo2 info2;
        std::memset(&info2, 'x', sizeof info2);
        ASSERT_EQ(factory2->getClassInfo2(i, &info2), kResultOk);
        // Compares raw bytes, so the text after each terminator must match too. Both records start
        // from the same 'x' fill, so this holds only if each form writes the shared fields the
        // same way.
        EXPECT_EQ(std::memcmp(&info2, &info, sizeof info), 0);  // the fields both forms share
        EXPECT_EQ(info2.classFlags, 0u);  // the controller reaches the processor's effect in this module
        EXPECT_STREQ(info2.subCategories, expected.subCategories);
        EXPECT_STREQ(info2.vendor, kVendor);
        EXPECT_STREQ(info2.version, kVersion);
        EXPECT_STREQ(info2.sdkVersion, kSdkVersion);

        PClassInfoW wide;
        std::memset(&wide, 'x', sizeof wide);
        ASSERT_EQ(factory3->getClassInfoUnicode(i, &wide), kResultOk);
        EXPECT_TRUE(expected.cid.matches(wide.cid));
        EXPECT_EQ(wide.cardinality, info.cardinality);
        EXPECT_STREQ(wide.category, info.category);
        // In this form the name, vendor and versions are UTF-16 and go through Narrow. Category
        // and subcategories stay narrow and are compared as C strings.
        EXPECT_EQ(Narrow(wide.name), name);
        EXPECT_EQ(wide.classFlags, info2.classFlags);
        EXPECT_STREQ(wide.subCategories, info2.subCategories);
        EXPECT_EQ(Narrow(wide.vendor), kVendor);
        EXPECT_EQ(Narrow(wide.version), kVersion);
        EXPECT_EQ(Narrow(wide.sdkVersion), kSdkVersion);
    }
}

TEST_F(FactoryTest, RefusesIndicesOutOfRangeAndNullRecordsInEveryForm) {
    const auto factory3 = factoryAs<IPluginFactory3>();
    ASSERT_TRUE(factory3);
    // -1, one past the last index, and a far index.
    for (const int32 index : {-1, kClasses, 1000}) {
        SCOPED_TRACE(index);
        PClassInfo info{};
        PClassInfo2 info2{};
        PClassInfoW wide{};
        EXPECT_EQ(factory3->getClassInfo(index, &info), kInvalidArgument);
        EXPECT_EQ(factory3->getClassInfo2(index, &info2), kInvalidArgument);
        EXPECT_EQ(factory3->getClassInfoUnicode(index, &wide), kInvalidArgument);
    }
    EXPECT_NE(factory3->getClassInfo(0, nullptr), kResultOk);
    EXPECT_NE(factory3->getClassInfo2(0, nullptr), kResultOk);
    EXPECT_NE(factory3->getClassInfoUnicode(0, nullptr), kResultOk);
}

TEST_F(FactoryTest, CreatesOnlyKnownClassesAsInterfacesTheyHave) {
    const Uid unknown = makeUid(0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x87654321);
    const struct {
        const char* what;
        const Uid& cid;
        const Uid& iid;
        bool made;
    } cases[] = {
        {"processor as IComponent", kProcessorCid, Vst::IComponent::iid, true},
        {"processor as IAudioProcessor", kProcessorCid, Vst::IAudioProcessor::iid, true},
        {"controller as IEditController", kControllerCid, Vst::IEditController::iid, true},
        {"processor as IEditController", kProcessorCid, Vst::IEditController::iid, false},
        {"controller as IComponent", kControllerCid, Vst::IComponent::iid, false},
        {"unknown class", unknown, FUnknown::iid, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeded with its own address, so a refused call must write null itself to pass.
        void* made = &made;
        const tresult result = Module().factory()->createInstance(c.cid.bytes, c.iid.bytes, &made);
        if (c.made) {
            ASSERT_EQ(result, kResultOk);
            ASSERT_NE(made, nullptr);
            // The one reference handed over is the only one.
            EXPECT_EQ(static_cast<FUnknown*>(made)->release(), 0u);
        } else {
            EXPECT_EQ(result, kNoInterface);
            EXPECT_EQ(made, nullptr);
        }
    }
    // A null output pointer must be refused even for a class and interface that exist.
    EXPECT_NE(Module().factory()->createInstance(kProcessorCid.bytes, Vst::IComponent::iid.bytes, nullptr), kResultOk);
}

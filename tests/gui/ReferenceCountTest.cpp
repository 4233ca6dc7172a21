/*
 * Checks the counting contract of CReferenceCounter and SharedPointer. Tracked reports its
 * destruction through a bool owned by the test, so each test can see exactly when the last release
 * deletes the object. A new object starts at one reference; remember adds one and forget removes
 * one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/CBitmap.h"
#include "gui/CFontDesc.h"
#include "gui/CReferenceCounter.h"
#include "gui/SharedPointer.h"

namespace {

class Tracked : public CReferenceCounter {
public:
    explicit Tracked(bool& destroyed) : destroyed_(destroyed) {}

protected:
    // The protected destructor stops code outside the hierarchy from deleting a Tracked directly,
    // so it is destroyed only through forget.
    ~Tracked() override { destroyed_ = true; }

private:
    // This refers to the caller's flag, which must outlive the object.
    bool& destroyed_;
};

}  // namespace

TEST(ReferenceCount, LastForgetDestroys) {
    bool destroyed = false;
    Tracked* object = new Tracked(destroyed);
    EXPECT_EQ(object->getNbReference(), 1);
    object->remember();
    EXPECT_EQ(object->getNbReference(), 2);
    object->forget();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(object->getNbReference(), 1);
    object->forget();
    EXPECT_TRUE(destroyed);
}

TEST(ReferenceCount, SharedPointerHoldsOneReferenceEach) {
    bool destroyed = false;
    {
        // makeShared hands over the object's first reference instead of adding a second one.
        const auto owner = makeShared<Tracked>(destroyed);
        EXPECT_EQ(owner->getNbReference(), 1);
        {
            SharedPointer<Tracked> copy = owner;
            // Building a pointer from the raw pointer adds a reference, which brings the count to
            // 3 together with the copy.
            SharedPointer<Tracked> shared(owner.get());
            EXPECT_EQ(owner->getNbReference(), 3);
            // Moving transfers the reference without changing the count and leaves the source
            // empty.
            SharedPointer<Tracked> moved = std::move(copy);
            EXPECT_FALSE(copy);
            EXPECT_EQ(owner->getNbReference(), 3);
            // Assigning a pointer that already holds the same object leaves the count unchanged.
            shared = moved;
            EXPECT_EQ(owner->getNbReference(), 3);
        }
        EXPECT_EQ(owner->getNbReference(), 1);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(ReferenceCount, FactoriesHandOverTheirOnlyReference) {
    const std::vector<std::uint8_t> pixel{1, 2, 3, 4};
    // The factory result holds the only reference, so dropping it frees the bitmap.
    const auto bitmap = CBitmap::fromPixels(1, 1, pixel.data());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->getNbReference(), 1);

    const auto font = makeShared<CFontDesc>("Courier New", 11, kBoldFace | kUnderlineFace);
    EXPECT_EQ(font->getNbReference(), 1);
    EXPECT_EQ(font->getName(), "Courier New");
    EXPECT_EQ(font->getSize(), 11);
    EXPECT_EQ(font->getStyle(), kBoldFace | kUnderlineFace);
}

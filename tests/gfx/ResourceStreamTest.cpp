/*
 * These tests cover a read-only stream over a fixed byte buffer. A read succeeds only when every
 * requested byte remains, and a refused read leaves both the output and the position untouched.
 * Reset rewinds to the start, and Seek accepts only targets that land on an existing byte, from 0
 * to size minus one. A null buffer makes an empty stream whatever size is passed. The same stream
 * feeds the PNG decoder, whose result must match decoding straight from memory and must fail on
 * cut-short data.
 */
#include "gui/ResourceStream.h"

#include <algorithm>

#include "gfx/ResourceImages.h"
#include "gui/CBitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace {

const std::array<unsigned char, 8> kBytes{10, 11, 12, 13, 14, 15, 16, 17};

class ResourceStreamTest : public ::testing::Test {
protected:
    // A fresh stream over the eight bytes 10 to 17 for each test, with a larger buffer to read
    // into.
    ResourceStream stream{kBytes.data(), kBytes.size()};
    std::array<unsigned char, 16> out{};
};

}  // namespace

TEST_F(ResourceStreamTest, ReadsAreAllOrNothing) {
    ASSERT_TRUE(stream.Read(out.data(), 3));
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[2], 12);
    EXPECT_EQ(stream.Position(), 3u);

    out.fill(0);
    // At position 3 five bytes are left, so asking for six is refused as a whole.
    EXPECT_FALSE(stream.Read(out.data(), 6));  // one byte more than is left
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(stream.Position(), 3u);

    ASSERT_TRUE(stream.Read(out.data(), 5));  // exactly what is left
    EXPECT_EQ(out[4], 17);
    EXPECT_EQ(stream.Remaining(), 0u);
    EXPECT_TRUE(stream.Read(out.data(), 0));
    EXPECT_FALSE(stream.Read(out.data(), 1));
}

TEST_F(ResourceStreamTest, ResetRewindsForAnotherPass) {
    ASSERT_TRUE(stream.Read(out.data(), 8));
    stream.Reset();
    ASSERT_TRUE(stream.Read(out.data(), 1));
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(stream.Size(), 8u);
}

TEST_F(ResourceStreamTest, SeeksLandOnlyOnBytesOfTheStream) {
    struct Case {
        std::int64_t start;  // position before the seek
        ResourceStream::Origin origin;
        std::int64_t offset;
        bool succeeds;
        std::size_t position;  // afterwards
    };
    using O = ResourceStream::Origin;
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    // For example, from 3 an offset of 4 from the current position lands on 7, the last byte. An
    // offset of 5 would reach 8, the size, and is refused. The offsets of plus and minus the int64
    // maximum would overflow the sum, and they are expected to fail with the position left at 3.
    const Case cases[] = {
        {3, O::Start, 0, true, 0},        {0, O::Start, 7, true, 7},
        {3, O::Start, 8, false, 3},  // the end itself is not a byte
        {3, O::Start, -1, false, 3},      {3, O::Current, 4, true, 7},
        {3, O::Current, 5, false, 3},     {3, O::Current, -3, true, 0},
        {3, O::Current, -4, false, 3},    {3, O::Current, huge, false, 3},
        {3, O::Current, -huge, false, 3}, {3, O::End, 0, false, 3},
        {3, O::End, -1, false, 3},
    };
    for (const Case& c : cases) {
        stream.Reset();
        ASSERT_TRUE(stream.Seek(c.start, O::Start));
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.succeeds) << "from " << c.start << " by " << c.offset;
        EXPECT_EQ(stream.Position(), c.position) << "from " << c.start << " by " << c.offset;
    }
}

TEST(ResourceStream, NullBytesMakeAnEmptyStream) {
    ResourceStream stream(nullptr, 100);
    unsigned char byte = 0;
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_FALSE(stream.Read(&byte, 1));
    EXPECT_FALSE(stream.Seek(0, ResourceStream::Origin::Start));
}

TEST(ResourceStream, DecoderReadsAPictureThroughIt) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(LoadResourceImageBytes(4, data, size));
    ResourceStream whole(data, size);
    const SharedPointer<CBitmap> bitmap = CBitmap::decodePNG(whole);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->getWidth(), 133);
    EXPECT_EQ(bitmap->getHeight(), 100);
    const SharedPointer<CBitmap> fromMemory = CBitmap::decodePNG(data, size);
    EXPECT_TRUE(std::equal(bitmap->pixels(), bitmap->pixels() + 133 * 100 * 4, fromMemory->pixels()));

    // The cuts are an empty stream, the eight-byte PNG signature alone, and half the file.
    for (std::size_t cut : {std::size_t{0}, std::size_t{8}, size / 2}) {
        ResourceStream truncated(data, cut);
        EXPECT_FALSE(CBitmap::decodePNG(truncated)) << cut;
    }
}

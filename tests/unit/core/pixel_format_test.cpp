#include "core/pixel_format.h"

#include <gtest/gtest.h>

#include "core/bitmap.h"

namespace glimm {
namespace {

struct FormatCase {
  PixelFormat format;
  int storageBits;
  int colorBits;
  PixelFormat fromStorage;  // what the storage bit count maps back to
};

// Every format of the enumeration, Device and Custom included.
constexpr FormatCase kCases[] = {
    {PixelFormat::Device, 0, 0, PixelFormat::Device},   {PixelFormat::Bits1, 1, 1, PixelFormat::Bits1},
    {PixelFormat::Bits4, 4, 4, PixelFormat::Bits4},     {PixelFormat::Bits8, 8, 8, PixelFormat::Bits8},
    {PixelFormat::Bits15, 16, 15, PixelFormat::Bits16}, {PixelFormat::Bits16, 16, 16, PixelFormat::Bits16},
    {PixelFormat::Bits24, 24, 24, PixelFormat::Bits24}, {PixelFormat::Bits32, 32, 32, PixelFormat::Bits32},
    {PixelFormat::Custom, 0, 0, PixelFormat::Device},
};

TEST(PixelFormatTest, StorageAndColourBitsOfEveryFormat) {
  for (const FormatCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(c.format));
    EXPECT_EQ(FormatStorageBits(c.format), c.storageBits);
    EXPECT_EQ(FormatColorBits(c.format), c.colorBits);
    EXPECT_EQ(FormatFromStorageBits(c.storageBits), c.fromStorage);
  }
}

// A bitmap's rows are as wide as the storage bits say: 16 bits a pixel for both 16-bit layouts.
TEST(PixelFormatTest, BitmapRowsFollowTheStorageBits) {
  for (const FormatCase& c : kCases) {
    if (c.storageBits == 0) continue;
    SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(c.format));
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.Create(7, 2, c.format));
    EXPECT_EQ(bitmap.StorageBits(), c.storageBits);
    EXPECT_EQ(bitmap.Stride(), (7 * c.storageBits + 31) / 32 * 4);
  }
}

TEST(PixelFormatTest, CountsWithoutAFormatGiveDevice) {
  for (int bits : {-1, 0, 2, 3, 15, 48, 64}) {
    SCOPED_TRACE(bits);
    EXPECT_EQ(FormatFromStorageBits(bits), PixelFormat::Device);
  }
}

}  // namespace
}  // namespace glimm

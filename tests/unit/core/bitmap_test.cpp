/*
 * Pins down the memory layout of Bitmap and how its pixels are read. The tests write raw bytes
 * through ScanLine and read them back with PixelArgb as 0xAARRGGBB; they also check that oversized
 * requests fail and that copies are independent.
 */
#include <gtest/gtest.h>

#include "core/bitmap.h"

namespace glimm {
namespace {

TEST(BitmapTest, RowsAreBottomUpAndPaddedTo32Bits) {
  // A row takes its bits rounded up to whole 32-bit words: 33 pixels of 1 bit need two words, so 8
  // bytes, and 3 pixels of 16 bits need 48 bits, also 8 bytes.
  struct Case {
    int width;
    PixelFormat format;
    int stride;
  } cases[] = {{1, PixelFormat::Bits24, 4}, {3, PixelFormat::Bits8, 4}, {5, PixelFormat::Bits8, 8},
               {33, PixelFormat::Bits1, 8}, {3, PixelFormat::Bits4, 4}, {3, PixelFormat::Bits32, 12},
               {3, PixelFormat::Bits16, 8}};
  for (const Case& c : cases) {
    Bitmap b;
    ASSERT_TRUE(b.Create(c.width, 2, c.format));
    EXPECT_EQ(b.Stride(), c.stride);
    EXPECT_EQ(b.ScanLine(1), b.Bits());             // the bottom row is first in memory
    EXPECT_EQ(b.ScanLine(0), b.Bits() + c.stride);  // the top row last
  }
}

TEST(BitmapTest, RefusesSizesBeyondTheCapWithoutAllocating) {
  Bitmap b;
  EXPECT_FALSE(b.Create(100000, 100000, PixelFormat::Bits32));
  EXPECT_TRUE(b.Empty());
  EXPECT_FALSE(b.Create(-1, 5, PixelFormat::Bits24));
  // One row of this width needs about 8 GB, more than a 32-bit byte count can hold.
  EXPECT_FALSE(b.Create(0x7FFFFFFF, 1, PixelFormat::Bits32));
}

TEST(BitmapTest, CopyIsDeepAndKeepsPaletteAndFlags) {
  Bitmap a;
  ASSERT_TRUE(a.Create(2, 2, PixelFormat::Bits8));
  auto pal = a.Palette();
  pal[1] = {10, 20, 30, 0};
  a.SetPalette(pal);
  a.ScanLine(0)[1] = 1;
  a.SetTransparent(true, 0x123456);
  Bitmap b = a;
  a.ScanLine(0)[1] = 0;
  EXPECT_EQ(b.ScanLine(0)[1], 1);
  // Palette entries are blue, green, red: 10, 20, 30 read back as 0x0A, 0x14, 0x1E from the low
  // byte up.
  EXPECT_EQ(b.PixelArgb(1, 0), 0xFF1E140Au);
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.TransparentColor(), 0x123456u);
}

TEST(BitmapTest, ReadsEveryFormatAsArgb) {
  Bitmap b24, b32, b16, b15;
  ASSERT_TRUE(b24.Create(1, 1, PixelFormat::Bits24));
  b24.ScanLine(0)[0] = 0x30;  // blue
  b24.ScanLine(0)[1] = 0x20;
  b24.ScanLine(0)[2] = 0x10;
  EXPECT_EQ(b24.PixelArgb(0, 0), 0xFF102030u);
  ASSERT_TRUE(b32.Create(1, 1, PixelFormat::Bits32));
  b32.ScanLine(0)[3] = 0x80;
  EXPECT_EQ(b32.PixelArgb(0, 0) >> 24, 0xFFu);  // alpha not meaningful
  b32.SetAlphaMeaningful(true);
  EXPECT_EQ(b32.PixelArgb(0, 0) >> 24, 0x80u);
  ASSERT_TRUE(b16.Create(1, 1, PixelFormat::Bits16));
  b16.ScanLine(0)[0] = 0x00;
  b16.ScanLine(0)[1] = 0xF8;  // pure red in 5-6-5
  EXPECT_EQ(b16.PixelArgb(0, 0), 0xFFFF0000u);
  ASSERT_TRUE(b15.Create(1, 1, PixelFormat::Bits15));
  b15.ScanLine(0)[0] = 0xE0;
  b15.ScanLine(0)[1] = 0x03;  // pure green in 5-5-5
  EXPECT_EQ(b15.PixelArgb(0, 0), 0xFF00FF00u);
}

}  // namespace
}  // namespace glimm

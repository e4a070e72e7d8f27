/*
 * These tests feed BMP files built in memory to ReadBmpBytes. Valid files must keep their pixel
 * format and palette size and put the rows the right way up; broken or unsupported ones must be
 * refused and leave the bitmap empty.
 */
#include "core/bmp_reader.h"

#include <gtest/gtest.h>

#include "byte_builders.h"

namespace glimm {
namespace {

using test::Bytes;

struct BmpCase {
  const char* name;
  Bytes file;
  PixelFormat format;
  size_t paletteSize;
  uint32_t topLeft, bottomRight;  // 0xAARRGGBB
};

// Two opposite corners are enough to reveal swapped rows or columns. In the 24-bit cases a row is
// 6 bytes plus 2 of padding, so bottom-up the top left pixel is 7, 8, 9, stored blue first and
// read as 0xFF090807; top-down it is 1, 2, 3.
TEST(BmpReaderTest, KeepsDepthPaletteAndRowOrder) {
  // 2 x 2 pictures; the file's first row is the bottom one unless the height is negative.
  const BmpCase cases[] = {
      {"24-bit bottom-up", test::BmpFile(2, 2, 24, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}),
       PixelFormat::Bits24, 0, 0xFF090807, 0xFF060504},
      {"24-bit top-down", test::BmpFile(2, -2, 24, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}),
       PixelFormat::Bits24, 0, 0xFF030201, 0xFF0C0B0A},
      {"8-bit two colours used", test::BmpFile(2, 2, 8, {0x00FF0000, 0x0000FF00}, {0, 1, 0, 0, 1, 0, 0, 0}),
       PixelFormat::Bits8, 2, 0xFF00FF00, 0xFF00FF00},
      {"4-bit", test::BmpFile(2, 2, 4, {0x000000FF, 0x00FFFFFF}, {0x11, 0, 0, 0, 0x01, 0, 0, 0}),
       PixelFormat::Bits4, 2, 0xFF0000FF, 0xFFFFFFFF},
      {"1-bit", test::BmpFile(2, 2, 1, {0x00000000, 0x00FFFFFF}, {0x40, 0, 0, 0, 0x00, 0, 0, 0}),
       PixelFormat::Bits1, 2, 0xFF000000, 0xFFFFFFFF},
      {"16-bit 5-5-5", test::BmpFile(2, 1, 16, {}, {0x00, 0x7C, 0x1F, 0x00}), PixelFormat::Bits15, 0,
       0xFFFF0000, 0xFF0000FF},
      {"16-bit 5-6-5 masks",
       test::BmpFile(2, 1, 16, {}, {0x00, 0xF8, 0xE0, 0x07}, 3, {0xF800, 0x07E0, 0x001F}),
       PixelFormat::Bits16, 0, 0xFFFF0000, 0xFF00FF00},
      {"32-bit", test::BmpFile(1, 1, 32, {}, {0x10, 0x20, 0x30, 0x00}), PixelFormat::Bits32, 0, 0xFF302010,
       0xFF302010},
  };
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bmp;
    ASSERT_TRUE(ReadBmpBytes(c.file, bmp));
    EXPECT_EQ(bmp.Format(), c.format);
    EXPECT_EQ(bmp.Palette().size(), c.paletteSize);
    EXPECT_EQ(bmp.PixelArgb(0, 0), c.topLeft);
    EXPECT_EQ(bmp.PixelArgb(bmp.Width() - 1, bmp.Height() - 1), c.bottomRight);
  }
}

TEST(BmpReaderTest, RefusesBrokenAndUnsupportedFiles) {
  Bytes good = test::BmpFile(2, 2, 24, {}, Bytes(16, 0x55));
  Bytes paletteCut = test::BmpFile(2, 2, 8, {0, 0}, Bytes(8));
  // Byte 46 is the low byte of the header's count of used colours. 256 entries of 4 bytes need
  // 1024 bytes, while the whole file is cut to 70.
  paletteCut[46] = 0;  // colours used 0: a full 256-entry palette that the file does not hold
  paletteCut.resize(54 + 8 + 8);
  Bytes badPlanes = good;
  // Byte 26 is the low byte of the plane count, which BMP fixes at 1.
  badPlanes[26] = 2;
  // Most entries break one rule each. The top-down RLE8 data is a bare end-of-bitmap code, so the
  // direction is what gets it refused. In the other 8-bit run, 0, 5 announces five stored indices
  // and only two follow. INT32_MIN has no positive counterpart, so negating it to get the row
  // count would overflow.
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"signature only", {'B', 'M'}},
      {"headers only", Bytes(good.begin(), good.begin() + 54)},
      {"one row short", Bytes(good.begin(), good.end() - 8)},
      {"RLE8 run of stored indices beyond the data", test::BmpFile(2, 2, 8, {0, 0}, Bytes{0, 5, 1, 2}, 1)},
      {"RLE8 on 24 bits", test::BmpFile(2, 2, 24, {}, Bytes(8), 1)},
      {"RLE8 top-down", test::BmpFile(2, -2, 8, {0, 0}, Bytes{0x00, 0x01}, 1)},
      {"zero width", test::BmpFile(0, 2, 24, {}, Bytes(8))},
      {"2 planes", badPlanes},
      {"12-bit", test::BmpFile(2, 2, 12, {}, Bytes(16))},
      {"huge", test::BmpFile(100000, 100000, 24, {}, Bytes(16))},
      {"lowest height", test::BmpFile(1, INT32_MIN, 24, {}, Bytes(16))},
      {"palette cut", paletteCut},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    Bitmap bmp;
    EXPECT_FALSE(ReadBmpBytes(file, bmp));
    EXPECT_TRUE(bmp.Empty());
  }
}

}  // namespace
}  // namespace glimm

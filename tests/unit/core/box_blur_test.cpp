#include "core/box_blur.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

Bitmap Filled(int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255) {
  Bitmap bitmap;
  EXPECT_TRUE(bitmap.Create(w, h, PixelFormat::Bits32));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bitmap.ScanLine(y) + x * 4;
      p[0] = b, p[1] = g, p[2] = r, p[3] = a;
    }
  return bitmap;
}

TEST(BoxBlur, OneColourStaysThatColourUpToTheEdges) {
  Bitmap bitmap = Filled(7, 5, 10, 120, 250);
  BoxBlur(bitmap, 3, 3);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(bitmap.PixelArgb(x, y), 0xFFFA780Au) << x << "," << y;
}

TEST(BoxBlur, SpreadsAPixelOverItsBoxInRowsAndColumns) {
  Bitmap bitmap = Filled(7, 7, 0, 0, 0, 77);
  bitmap.ScanLine(3)[3 * 4 + 1] = 252;  // green at the centre
  BoxBlur(bitmap, 1, 1);
  // 252 / 3 along the row, then / 3 along the column: 28 over the 3 x 3 box, nothing beyond it.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const bool inBox = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      EXPECT_EQ(bitmap.ScanLine(y)[x * 4 + 1], inBox ? 28 : 0) << x << "," << y;
      EXPECT_EQ(bitmap.ScanLine(y)[x * 4 + 3], 77) << "the fourth byte stays";
    }
}

TEST(BoxBlur, MorePassesReachFurther) {
  Bitmap once = Filled(9, 1, 0, 0, 0), thrice = Filled(9, 1, 0, 0, 0);
  once.ScanLine(0)[4 * 4] = thrice.ScanLine(0)[4 * 4] = 255;
  BoxBlur(once, 1, 1);
  BoxBlur(thrice, 1, 3);
  EXPECT_EQ(once.ScanLine(0)[2 * 4], 0);
  EXPECT_GT(thrice.ScanLine(0)[2 * 4], 0);
  EXPECT_GT(thrice.ScanLine(0)[4 * 4], thrice.ScanLine(0)[3 * 4]) << "the peak stays in the middle";
}

TEST(BoxBlur, LeavesOtherFormatsAlone) {
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(3, 1, PixelFormat::Bits24));
  bitmap.ScanLine(0)[3] = 200;
  BoxBlur(bitmap, 1, 1);
  EXPECT_EQ(bitmap.ScanLine(0)[3], 200);
  EXPECT_EQ(bitmap.ScanLine(0)[0], 0);
}

TEST(Darken, ScalesTheColoursNotTheFourthByte) {
  Bitmap bitmap = Filled(2, 2, 200, 100, 255, 9);
  Darken(bitmap, 128);
  EXPECT_EQ(bitmap.PixelArgb(1, 1) & 0xFFFFFF, 0x7F3264u);
  EXPECT_EQ(bitmap.ScanLine(1)[3], 9);
}

}  // namespace
}  // namespace glimm

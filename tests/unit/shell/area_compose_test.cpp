#include "shell/area_compose.h"

#include <gtest/gtest.h>

#include "shell/blur_fill.h"
#include "shell/pair_layout.h"

namespace glimm {
namespace {

// A 32-bit picture whose every pixel tells where it is: red = x, green = y, blue = `tag`.
Bitmap Marked(int w, int h, uint8_t tag) {
  Bitmap bitmap;
  EXPECT_TRUE(bitmap.Create(w, h, PixelFormat::Bits32));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bitmap.ScanLine(y) + x * 4;
      p[0] = tag, p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x), p[3] = 0;
    }
  return bitmap;
}

uint32_t MarkAt(int x, int y, uint8_t tag) { return 0xFF000000u | (x << 16) | (y << 8) | tag; }

// Every pixel of `rect` shows the picture, unchanged.
void ExpectPictureAt(const Bitmap& out, const Rect& rect, uint8_t tag) {
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      ASSERT_EQ(out.PixelArgb(x, y) | 0xFF000000u, MarkAt(x - rect.left, y - rect.top, tag)) << x << "," << y;
}

bool Inside(const Rect& r, int x, int y) { return r.Contains(Point{x, y}); }

TEST(ComposeOnArea, PairWithBlackBandsAndGap) {
  const Size area{60, 20};
  const Bitmap a = Marked(12, 16, 1), b = Marked(10, 20, 2);
  const PairLayout layout = LayOutPair(area, PairAxis::SideBySide, {12, 16}, {10, 20}, false);
  // gap 4, pair 26 wide: 17 on each side; the shorter picture centred vertically
  ASSERT_EQ(layout, (PairLayout{{17, 2, 29, 18}, {33, 0, 43, 20}}));
  const PlacedPicture placed[] = {{&a, layout.first}, {&b, layout.second}};
  Bitmap out;
  ASSERT_TRUE(ComposeOnArea(area, placed, {}, false, out));
  ASSERT_EQ(out.Width(), 60);
  ASSERT_EQ(out.Height(), 20);
  ASSERT_EQ(out.Format(), PixelFormat::Bits32);
  ExpectPictureAt(out, layout.first, 1);
  ExpectPictureAt(out, layout.second, 2);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x)
      if (!Inside(layout.first, x, y) && !Inside(layout.second, x, y)) {
        ASSERT_EQ(out.PixelArgb(x, y) & 0xFFFFFF, 0u) << x << "," << y;
      }
}

// A picture of one colour.
Bitmap Plain(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  Bitmap bitmap;
  EXPECT_TRUE(bitmap.Create(w, h, PixelFormat::Bits32));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bitmap.ScanLine(y) + x * 4;
      p[0] = b, p[1] = g, p[2] = r, p[3] = 255;
    }
  return bitmap;
}

TEST(ComposeOnArea, BlurredFillTakesTheBandsNeverThePicture) {
  const Size area{96, 48};
  // A portrait picture whose top half is red and bottom half blue: the fill's top band is
  // reddish and darker than the picture, its bottom band bluish.
  Bitmap picture = Plain(24, 48, 0, 0, 250);
  for (int y = 24; y < 48; ++y)
    for (int x = 0; x < 24; ++x) picture.ScanLine(y)[x * 4 + 0] = 250, picture.ScanLine(y)[x * 4 + 2] = 0;
  const Rect rect{36, 0, 60, 48};
  const PlacedPicture placed[] = {{&picture, rect}};
  Bitmap out;
  ASSERT_TRUE(ComposeOnArea(area, placed, {}, true, out));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 96; ++x) {
      const uint32_t p = out.PixelArgb(x, y);
      if (Inside(rect, x, y)) {
        ASSERT_EQ(p | 0xFF000000u, picture.PixelArgb(x - 36, y) | 0xFF000000u) << x << "," << y;
        continue;
      }
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      ASSERT_EQ(g, 0) << x << "," << y;
      ASSERT_LE(std::max(r, b), 250 * 110 / 256 + 1) << "darkened, " << x << "," << y;
      ASSERT_GT(r + b, 60) << "not black, " << x << "," << y;
      if (y < 4) {
        ASSERT_GT(r, b) << x << "," << y;
      }
      if (y >= 44) {
        ASSERT_GT(b, r) << x << "," << y;
      }
    }
}

TEST(ComposeOnArea, EachPictureOfAPairFillsItsOwnSide) {
  const Size area{120, 40};
  const Bitmap red = Plain(16, 40, 0, 0, 240), blue = Plain(16, 30, 240, 0, 0);
  const PairLayout layout = LayOutPair(area, PairAxis::SideBySide, {16, 40}, {16, 30}, false);
  const PlacedPicture placed[] = {{&red, layout.first}, {&blue, layout.second}};
  const int middle = (layout.first.right + layout.second.left) / 2;
  const Rect cells[] = {{0, 0, middle, 40}, {middle, 0, 120, 40}};
  Bitmap out;
  ASSERT_TRUE(ComposeOnArea(area, placed, cells, true, out));
  for (int y = layout.first.top; y < layout.first.bottom; ++y)
    for (int x = layout.first.left; x < layout.first.right; ++x)
      ASSERT_EQ(out.PixelArgb(x, y) & 0xFFFFFF, 0xF00000u);
  for (int y = 0; y < 40; ++y) {
    const uint32_t left = out.PixelArgb(2, y), right = out.PixelArgb(117, y);
    EXPECT_GT((left >> 16) & 0xFF, left & 0xFF) << y;
    EXPECT_GT(right & 0xFF, (right >> 16) & 0xFF) << y;
  }
  // The gap and the bands above and below the shorter picture are filled, never black.
  EXPECT_NE(out.PixelArgb(middle, 20) & 0xFFFFFF, 0u);
  EXPECT_NE(out.PixelArgb(layout.second.left + 3, 1) & 0xFFFFFF, 0u);
  EXPECT_EQ(out.PixelArgb(layout.second.left + 3, 20) & 0xFFFFFF, 0x0000F0u);
}

TEST(ComposeOnArea, CutsAPictureLargerThanTheAreaAndBlendsAlphaOverBlack) {
  Bitmap big = Marked(30, 10, 5);
  Bitmap half = Plain(4, 4, 200, 100, 50);
  half.SetAlphaMeaningful(true);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) half.ScanLine(y)[x * 4 + 3] = 51;  // a fifth
  const PlacedPicture placed[] = {{&big, {-5, 0, 25, 10}}, {&half, {0, 12, 4, 16}}};
  Bitmap out;
  ASSERT_TRUE(ComposeOnArea({20, 16}, placed, {}, false, out));
  EXPECT_EQ(out.PixelArgb(0, 0), MarkAt(5, 0, 5));
  EXPECT_EQ(out.PixelArgb(19, 9), MarkAt(24, 9, 5));
  EXPECT_EQ(out.PixelArgb(1, 13) & 0xFFFFFF, 0x0A1428u);
}

TEST(MakeBlurredFill, IsASixteenthOfTheAreaOnEachSide) {
  const Bitmap picture = Plain(8, 8, 90, 90, 90);
  const FillPiece pieces[] = {{&picture, {0, 0, 3840, 2160}}};
  const Bitmap fill = MakeBlurredFill({3840, 2160}, pieces);
  EXPECT_EQ(fill.Width(), 240);
  EXPECT_EQ(fill.Height(), 135);
  EXPECT_EQ(fill.PixelArgb(120, 67) & 0xFF, 90u * 110 / 256);
}

}  // namespace
}  // namespace glimm

/*
 * Checks how a picture is placed and sized in a screen area, first as arithmetic and then on
 * pixels. ChoosePlacement turns a setting and two sizes into a placement; for a fit, FitPercent
 * gives a whole percent and ScaledSize turns that into the size FitBitmap has to reach. FitBitmap
 * then averages areas itself or hands the picture to the installed stretcher. That stretcher is
 * shared state set through SetBitmapStretcher, so the tests that install one put null back when
 * they are done.
 */
#include "shell/placement.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

// The smaller of the width and height ratios decides, rounded to the nearest percent: 1366/1000 is
// 1.366 and 768/500 is 1.536, so 136.6 % becomes 137.
TEST(FitPercent, RoundsTheSinglePrecisionScaleToWholePercent) {
  struct Case {
    int W, H, w, h;
    int32_t percent;
    // Computed from the rounded percent with fractions cut off: 3 by 7 at 14629 % is 438.87 by
    // 1024.03, kept as 438 by 1024.
    Size scaled;
  } cases[] = {
      {1366, 768, 1000, 500, 137, {1370, 685}},    // enlarged: width limits
      {1920, 1080, 4000, 3000, 36, {1440, 1080}},  // reduced: height limits
      {1920, 1080, 1920, 1080, 100, {1920, 1080}},
      {1920, 1080, 0, 540, 100, {0, 540}},  // no width: its factor counts as 1.0, the smaller
      {1920, 1080, 3840, 0, 50, {1920, 0}},
      {1920, 1080, 0, 0, 100, {0, 0}},
      {0, 1080, 640, 480, 100, {640, 480}},  // a factor of 0 counts as 1.0
      {1280, 1024, 3, 7, 14629, {438, 1024}},
      {100, 100, 300, 300, 33, {99, 99}},
      {1024, 768, 4000, 3001, 26, {1040, 780}},  // rounded up to a whole percent: larger than the area
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " <- " << c.w << "x" << c.h);
    EXPECT_EQ(FitPercent(c.W, c.H, c.w, c.h), c.percent);
    EXPECT_EQ(ScaledSize(c.w, c.h, c.percent), c.scaled);
  }
}

// A ratio of 2000000000 would be 200000000000 %, far beyond 32 bits, so the percent stops at the
// largest int32_t.
TEST(FitPercent, HugeFactorsDoNotOverflow) {
  EXPECT_EQ(FitPercent(2000000000, 2000000000, 1, 1), 2147483647);
  // The width is clamped in the same way. The height shows the single-precision factor:
  // 21474836.47 is held as 21474836, and three times that is 64424508, where exact arithmetic
  // would give 64424509.
  EXPECT_EQ(ScaledSize(100000, 3, 2147483647), (Size{2147483647, 64424508}));
}

// 0 centres and 2 fits whatever the size. 3 fits as soon as one side exceeds the 1024 by 768 area
// and is random otherwise, so exactly 1024 by 768 is still random. Values outside the known range,
// such as -1 and 9, fall back to random.
TEST(ChoosePlacement, FollowsPostion) {
  struct Case {
    int32_t postion;
    int w, h;
    PlacementKind kind;
  } cases[] = {
      {0, 3000, 3000, PlacementKind::Centre}, {0, 10, 10, PlacementKind::Centre},
      {1, 3000, 10, PlacementKind::Random},   {2, 10, 10, PlacementKind::Fit},
      {2, 3000, 3000, PlacementKind::Fit},    {3, 1025, 10, PlacementKind::Fit},
      {3, 10, 769, PlacementKind::Fit},       {3, 1024, 768, PlacementKind::Random},
      {-1, 10, 10, PlacementKind::Random},    {9, 10, 10, PlacementKind::Random},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.postion << " " << c.w << "x" << c.h);
    EXPECT_EQ(ChoosePlacement(c.postion, 1024, 768, c.w, c.h), c.kind);
  }
}

// The size a decoder may decode down to: only when the fit shrinks the picture, and then exactly
// the fitted size the preparation stretches to.
TEST(ShrunkFitSize, OnlyForPicturesTheFitShrinks) {
  // The rounded percent decides, not the placement alone: 1025 by 10 is placed as a fit under 3,
  // but 99.9 % rounds to 100 and nothing shrinks. 100000 by 1 gives 1 %, which cuts the height to
  // 0, so no size is returned.
  struct Case {
    int32_t postion;
    int w, h;
    bool shrunk;
  } cases[] = {
      {2, 6000, 4000, true},  {3, 6000, 4000, true},  {2, 4000, 6000, true}, {3, 2048, 100, true},
      {0, 6000, 4000, false}, {1, 6000, 4000, false}, {2, 800, 600, false},  // enlarged
      {3, 800, 600, false},                                                  // random: it fits
      {2, 1027, 769, false},                          // 99.9 % rounds to 100 %: shown at its own size
      {3, 1025, 10, false},   {2, 100000, 1, false},  // the height would be 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.postion << " " << c.w << "x" << c.h);
    const std::optional<Size> shown = ShrunkFitSize(c.postion, 1024, 768, c.w, c.h);
    ASSERT_EQ(shown.has_value(), c.shrunk);
    if (!shown) continue;
    // Exactly the size the preparation stretches the picture to.
    EXPECT_EQ(*shown, ScaledSize(c.w, c.h, FitPercent(1024, 768, c.w, c.h)));
    // Both sides must really shrink: 2048 by 100 at 50 % becomes 1024 by 50.
    EXPECT_LT(shown->width, c.w);
    EXPECT_LT(shown->height, c.h);
  }
}

// Half the difference is rounded towards zero: (1366 - 1370) / 2 is -2, (768 - 685) / 2 is 41, and
// (100 - 103) / 2 is -1. Rounding down instead would move oversized pictures one pixel further
// left or up.
TEST(CentrePosition, CutsLargePicturesEquallyWithTruncatingDivision) {
  EXPECT_EQ(CentrePosition(1366, 768, 1370, 685), (Point{-2, 41}));
  EXPECT_EQ(CentrePosition(100, 100, 103, 50), (Point{-1, 25}));
  EXPECT_EQ(CentrePosition(100, 100, 101, 101), (Point{0, 0}));
}

TEST(RandomPosition, StaysInsideTheRoomLeftAndIsZeroWithoutRoom) {
  // The room left is 10 by 5 and its upper end is excluded, so x runs from 0 to 9 and y from 0 to
  // 4. The many draws are there so that both largest values turn up.
  Random random(7);
  int maxX = 0, maxY = 0;
  for (int i = 0; i < 2000; ++i) {
    Point p = RandomPosition(110, 105, 100, 100, random);
    ASSERT_GE(p.x, 0);
    ASSERT_LT(p.x, 10);
    ASSERT_GE(p.y, 0);
    ASSERT_LT(p.y, 5);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_EQ(maxX, 9);
  EXPECT_EQ(maxY, 4);
  // No room across and 200 pixels too few down: both cases must give 0, not a negative position.
  EXPECT_EQ(RandomPosition(100, 100, 100, 300, random), (Point{0, 0}));
}

// Neighbouring pixels alternate between black and white, starting with black at (0, 0). Every byte
// of a pixel gets the same value, so any mix of them stays grey.
Bitmap Checkerboard(int w, int h, PixelFormat format) {
  Bitmap b;
  EXPECT_TRUE(b.Create(w, h, format));
  const int bytes = FormatStorageBits(format) / 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t v = ((x + y) % 2) ? 255 : 0;
      for (int c = 0; c < bytes; ++c) b.ScanLine(y)[x * bytes + c] = v;
    }
  return b;
}

// Each target pixel covers 4 by 4 source pixels, eight black and eight white, so the mean is
// 127.5. Picking single pixels would give 0 or 255, far outside the tolerance of 2.
TEST(ScaleBitmap, AveragesWhenReducingInsteadOfDroppingPixels) {
  for (PixelFormat format : {PixelFormat::Bits24, PixelFormat::Bits32}) {
    SCOPED_TRACE(FormatStorageBits(format));
    Bitmap b = Checkerboard(400, 300, format);
    ASSERT_TRUE(ScaleBitmap(b, Size{100, 75}));
    EXPECT_EQ(b.Width(), 100);
    EXPECT_EQ(b.Height(), 75);
    EXPECT_EQ(b.Format(), PixelFormat::Bits32);
    EXPECT_FALSE(b.AlphaMeaningful());
    for (Point p : {Point{0, 0}, Point{50, 37}, Point{99, 74}}) {
      uint32_t c = b.PixelArgb(p.x, p.y) & 0xFFFFFF;
      uint32_t red = (c >> 16) & 0xFF;
      EXPECT_NEAR(static_cast<int>(red), 128, 2);
    }
  }
}

TEST(ScaleBitmap, KeepsFlatColoursAndEdgesWhenEnlarging) {
  Bitmap b;
  ASSERT_TRUE(b.Create(4, 2, PixelFormat::Bits24));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* px = b.ScanLine(y) + x * 3;
      px[0] = 10;               // blue everywhere
      px[1] = x < 2 ? 0 : 200;  // green only on the right half
      px[2] = 90;
    }
  ASSERT_TRUE(ScaleBitmap(b, Size{40, 20}));
  // Bytes lie in memory as blue, green, red, so 10, 0, 90 reads back as 0x5A000A. The corners must
  // keep their exact colours.
  EXPECT_EQ(b.PixelArgb(0, 0) & 0xFFFFFF, 0x5A000Au);
  EXPECT_EQ(b.PixelArgb(39, 19) & 0xFFFFFF, 0x5AC80Au);
  // Column 20 lies where the two green halves meet, so its green must be blended; repeating source
  // pixels would give 0 or 200.
  uint32_t middle = (b.PixelArgb(20, 10) >> 8) & 0xFF;
  EXPECT_GT(middle, 0u);
  EXPECT_LT(middle, 200u);
}

TEST(ScaleBitmap, PalettePicturesBecomeThirtyTwoBit) {
  Bitmap b;
  ASSERT_TRUE(b.Create(8, 8, PixelFormat::Bits8));
  std::vector<PaletteEntry> palette(256);
  // The entry lists blue, green and red in that order, hence 0x102030 below. Every pixel holds
  // index 1, so the result is right only if indexes are looked up before colours are mixed.
  palette[1] = PaletteEntry{0x30, 0x20, 0x10, 0};
  b.SetPalette(palette);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) b.ScanLine(y)[x] = 1;
  ASSERT_TRUE(ScaleBitmap(b, Size{3, 3}));
  EXPECT_EQ(b.Format(), PixelFormat::Bits32);
  EXPECT_EQ(b.PixelArgb(1, 1) & 0xFFFFFF, 0x102030u);
}

// Each side fits an int but the pixels could not be stored. The call has to fail before it touches
// the source, whose white pixel at (1, 0) is still there.
TEST(ScaleBitmap, RefusedSizeLeavesThePictureAsItWas) {
  Bitmap b = Checkerboard(10, 10, PixelFormat::Bits24);
  EXPECT_FALSE(ScaleBitmap(b, Size{2000000000, 2000000000}));
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(b.PixelArgb(1, 0) & 0xFFFFFF, 0xFFFFFFu);
}

// A stretch that paints every pixel one colour: it shows which pictures the platform's stretch
// still gets.
bool PaintMarker(const Bitmap&, Bitmap& target) {
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) {
      uint8_t* px = target.ScanLine(y) + x * 4;
      px[0] = 1, px[1] = 2, px[2] = 3, px[3] = 4;
    }
  return true;
}

// Only a picture decoded smaller than its full size (a JPEG at one of libjpeg's scales) and reduced
// to the fitted size takes the area averaging; every other keeps the platform's stretch.
TEST(FitBitmap, AreaAveragesOnlyPicturesDecodedSmallerThanTheirFullSize) {
  // Averaging needs all three: fewer decoded pixels than the full size, no fitted side larger than
  // the decoded one, and no palette. A fitted width of 61 against 60 decoded is enough to go to
  // the stretcher.
  struct Case {
    const char* what;
    Size decoded, full, fitted;
    PixelFormat format;
    bool averaged;
  } cases[] = {
      {"decoded at 3/8, reduced", {60, 40}, {160, 107}, {45, 30}, PixelFormat::Bits24, true},
      {"decoded at 3/8, one side kept", {60, 40}, {160, 107}, {60, 30}, PixelFormat::Bits24, true},
      {"CMYK converted to 32 bits", {60, 40}, {160, 107}, {45, 30}, PixelFormat::Bits32, true},
      {"decoded at full size", {60, 40}, {60, 40}, {45, 30}, PixelFormat::Bits24, false},
      {"decoded smaller but enlarged", {60, 40}, {160, 107}, {61, 40}, PixelFormat::Bits24, false},
      {"a palette picture", {60, 40}, {160, 107}, {45, 30}, PixelFormat::Bits8, false},
  };
  SetBitmapStretcher(PaintMarker);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap b = Checkerboard(c.decoded.width, c.decoded.height, c.format);
    // Both routes build a new 32-bit picture, so the transparent colour has to be carried over to
    // it.
    b.SetTransparent(true, 0x0A0B0C);
    ASSERT_TRUE(FitBitmap(b, c.full, c.fitted));
    EXPECT_EQ(b.Width(), c.fitted.width);
    EXPECT_EQ(b.Height(), c.fitted.height);
    EXPECT_EQ(b.Format(), PixelFormat::Bits32);
    EXPECT_FALSE(b.AlphaMeaningful());
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.TransparentColor(), 0x0A0B0Cu);
    const uint32_t middle = b.PixelArgb(c.fitted.width / 2, c.fitted.height / 2) & 0xFFFFFF;
    if (c.averaged) {  // black and white mixed, blue, green and red alike
      EXPECT_GT(middle & 0xFF, 0u);
      EXPECT_LT(middle & 0xFF, 255u);
      // Multiplying by 0x010101 repeats the low byte in all three channels, for instance 0x80 to
      // 0x808080, so this holds only for a pure grey.
      EXPECT_EQ(middle, (middle & 0xFF) * 0x010101u);
    } else
      EXPECT_EQ(middle, 0x030201u);
  }
  SetBitmapStretcher(nullptr);
}

// A JPEG reduced to the fitted size as it was decoded arrives in 32 bits at that size: its pixels
// stay as they are (no second pass, no stretcher).
TEST(FitBitmap, APictureMadeAtTheFittedSizeStaysAsItIs) {
  // Installed only to be noticed: had the stretcher run, the checkerboard would be painted over
  // with the marker colour.
  SetBitmapStretcher(PaintMarker);
  Bitmap b = Checkerboard(45, 30, PixelFormat::Bits32);
  const Bitmap before = b;
  ASSERT_TRUE(FitBitmap(b, Size{160, 107}, Size{45, 30}));
  SetBitmapStretcher(nullptr);
  ASSERT_EQ(b.Width(), 45);
  ASSERT_EQ(b.Height(), 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 45; ++x) ASSERT_EQ(b.PixelArgb(x, y), before.PixelArgb(x, y));
}

// The format is checked as well as the size: a failed fit must not leave the picture already
// converted to 32 bits.
TEST(FitBitmap, RefusedSizeLeavesThePictureAsItWas) {
  Bitmap b = Checkerboard(10, 10, PixelFormat::Bits24);
  EXPECT_FALSE(FitBitmap(b, Size{100, 100}, Size{2000000000, 2000000000}));
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(b.Format(), PixelFormat::Bits24);
}

TEST(WidenToScreenLayout, TwentyFourBitPicturesKeepEveryPixelAndTheirTransparentColour) {
  Bitmap b;
  ASSERT_TRUE(b.Create(3, 2, PixelFormat::Bits24));
  // Every byte written is different, so a swapped channel, column or row would show. The first
  // pixel is 0, 1, 2, which is the transparent colour 0x020100 set below.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      for (int c = 0; c < 3; ++c) b.ScanLine(y)[x * 3 + c] = static_cast<uint8_t>(40 * y + 10 * x + c);
  b.SetTransparent(true, 0x020100);
  const Bitmap before = b;
  ASSERT_TRUE(WidenToScreenLayout(b));
  EXPECT_EQ(b.Format(), PixelFormat::Bits32);
  EXPECT_FALSE(b.AlphaMeaningful());
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.TransparentColor(), 0x020100u);
  ASSERT_EQ(b.Width(), 3);
  ASSERT_EQ(b.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b.PixelArgb(x, y) & 0xFFFFFF, before.PixelArgb(x, y) & 0xFFFFFF);
}

// False means that nothing was converted. A 32-bit picture with meaningful alpha must keep that
// flag, which widening a 24-bit one leaves off.
TEST(WidenToScreenLayout, OtherFormatsAreLeftAsTheyAre) {
  for (PixelFormat format : {PixelFormat::Bits8, PixelFormat::Bits32}) {
    Bitmap b;
    ASSERT_TRUE(b.Create(2, 2, format));
    b.SetAlphaMeaningful(format == PixelFormat::Bits32);
    EXPECT_FALSE(WidenToScreenLayout(b));
    EXPECT_EQ(b.Format(), format);
    EXPECT_EQ(b.AlphaMeaningful(), format == PixelFormat::Bits32);
  }
}

}  // namespace
}  // namespace glimm

#include <gtest/gtest.h>

#include "core/dib_store_win32.h"
#include "shell/placement.h"
#include "shell/stretch_win32.h"

namespace glimm {
namespace {

class HalftoneStretch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallWin32Bitmaps();
    InstallHalftoneStretch();
  }
  static void TearDownTestSuite() { SetBitmapStretcher(nullptr); }
};

Bitmap Checkerboard(int w, int h, PixelFormat format) {
  Bitmap b;
  EXPECT_TRUE(b.Create(w, h, format));
  const int bytes = FormatStorageBits(format) / 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < bytes; ++c) b.ScanLine(y)[x * bytes + c] = ((x + y) % 2) ? 255 : 0;
  return b;
}

TEST_F(HalftoneStretch, ReducingAveragesNeighbours) {
  for (PixelFormat format : {PixelFormat::Bits24, PixelFormat::Bits32}) {
    SCOPED_TRACE(FormatStorageBits(format));
    Bitmap b = Checkerboard(400, 300, format);
    ASSERT_TRUE(ScaleBitmap(b, Size{100, 75}));
    ASSERT_NE(b.NativeHandle(), nullptr);
    for (Point p : {Point{0, 0}, Point{50, 37}, Point{98, 73}}) {
      const int red = static_cast<int>((b.PixelArgb(p.x, p.y) >> 16) & 0xFF);
      EXPECT_NEAR(red, 128, 24) << p.x << "," << p.y;
    }
  }
}

TEST_F(HalftoneStretch, EnlargingKeepsFlatColours) {
  Bitmap b;
  ASSERT_TRUE(b.Create(8, 8, PixelFormat::Bits24));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* px = b.ScanLine(y) + x * 3;
      px[0] = 0x30;
      px[1] = 0x60;
      px[2] = 0x90;
    }
  ASSERT_TRUE(ScaleBitmap(b, Size{37, 21}));
  EXPECT_EQ(b.Width(), 37);
  for (Point p : {Point{0, 0}, Point{18, 10}, Point{36, 20}}) {
    const uint32_t c = b.PixelArgb(p.x, p.y) & 0xFFFFFF;
    EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 0x90, 2);
    EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), 0x60, 2);
    EXPECT_NEAR(static_cast<int>(c & 0xFF), 0x30, 2);
  }
}

TEST_F(HalftoneStretch, StraightAlphaSurvivesTheStretch) {
  Bitmap b;
  ASSERT_TRUE(b.Create(4, 4, PixelFormat::Bits32));
  b.SetAlphaMeaningful(true);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* px = b.ScanLine(y) + x * 4;
      px[0] = px[1] = px[2] = 200;
      px[3] = 100;
    }
  ASSERT_TRUE(ScaleBitmap(b, Size{2, 2}));
  EXPECT_TRUE(b.AlphaMeaningful());
  EXPECT_EQ(b.PixelArgb(1, 1), 0x64C8C8C8u);
}

}  // namespace
}  // namespace glimm

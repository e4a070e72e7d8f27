/*
 * Checks the shrinking of pictures by area averaging, both the table of weights for one line and
 * the whole reduction. Noise makes repeatable test pictures, Coverage works out in floating point
 * how much of a target pixel comes from a source pixel, and ReferenceMean combines that over both
 * axes into the value a channel should have. The tests hold ComputeAreaTaps and
 * ReduceByAreaAverage against these slow references, then against values worked out by hand. The
 * caller creates the target bitmap before the reduction, and its size sets the scale.
 */
#include "core/area_reduce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "core/thread_stop.h"
#include "core/tick_gate.h"
#include "support/tick_gate_wait.h"

namespace glimm {
namespace {

// A picture whose every byte differs from its neighbours' in a way no row or column order hides.
Bitmap Noise(int w, int h, PixelFormat format, uint32_t seed) {
  Bitmap b;
  EXPECT_TRUE(b.Create(w, h, format));
  const int bytes = FormatStorageBits(format) / 8;
  uint32_t state = seed;
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * bytes; ++i) {
      // A linear congruential step in wrapping 32-bit arithmetic. The byte is taken from the top
      // because the low bits of such a generator repeat after short periods.
      state = state * 1664525u + 1013904223u;
      b.ScanLine(y)[i] = static_cast<uint8_t>(state >> 24);
    }
  b.SetAlphaMeaningful(format == PixelFormat::Bits32);
  return b;
}

// The covered share of source pixel j for target pixel i, straight from the definition.
double Coverage(int i, int j, int sourceLength, int targetLength) {
  // Target pixel i spans i * scale to (i + 1) * scale in source pixels. For 3 -> 2 the scale is
  // 1.5, so target 0 spans 0 to 1.5 and takes 1 / 1.5 = 2/3 of its value from source 0 and 0.5 /
  // 1.5 = 1/3 from source 1. Where the two do not meet, to - from is not positive and the share is
  // 0.
  const double scale = static_cast<double>(sourceLength) / targetLength;
  const double from = std::max(i * scale, static_cast<double>(j));
  const double to = std::min((i + 1) * scale, static_cast<double>(j + 1));
  return std::max(0.0, to - from) / scale;
}

// Channel `c` (0 blue ... 3 alpha) of the target pixel, as the exact area mean.
double ReferenceMean(const Bitmap& source, int dw, int dh, int x, int y, int c) {
  // The shares along each axis add up to 1, so the products wx * wy do too and no division is
  // needed at the end.
  double sum = 0;
  for (int sy = 0; sy < source.Height(); ++sy) {
    const double wy = Coverage(y, sy, source.Height(), dh);
    if (wy == 0) continue;
    for (int sx = 0; sx < source.Width(); ++sx) {
      const double wx = Coverage(x, sx, source.Width(), dw);
      if (wx == 0) continue;
      const uint32_t argb = source.PixelArgb(sx, sy);
      sum += wx * wy * static_cast<double>((argb >> (8 * c)) & 0xFF);
    }
  }
  return sum;
}

TEST(AreaTaps, WeightsAreTheCoveredSharesAndAddUpExactly) {
  const struct {
    int source, target;
  } cases[] = {{1, 1}, {7, 1}, {2, 1}, {3, 2}, {10, 3}, {2250, 1620}, {3750, 3240}, {1001, 1000}, {5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " -> " << c.target);
    const AreaTaps taps = ComputeAreaTaps(c.source, c.target);
    ASSERT_EQ(taps.first.size(), static_cast<size_t>(c.target));
    int next = 0;  // every source pixel is used, in order
    for (int i = 0; i < c.target; ++i) {
      // Neighbouring targets may share a source pixel but may not leave a gap: for 3 -> 2, source
      // pixel 1 counts in both targets.
      EXPECT_LE(taps.first[i], next);
      int total = 0;
      for (int k = 0; k < taps.count[i]; ++k) {
        const int j = taps.first[i] + k;
        ASSERT_LT(j, c.source);
        const int weight = taps.weights[static_cast<size_t>(taps.offset[i] + k)];
        total += weight;
        EXPECT_NEAR(weight, Coverage(i, j, c.source, c.target) * AreaTaps::kWeightOne, 1.0) << i << " " << j;
      }
      // A single weight may be one unit off its exact share, but the total must be exact, or a
      // flat colour would drift when averaged.
      EXPECT_EQ(total, AreaTaps::kWeightOne) << i;
      next = taps.first[i] + taps.count[i];
    }
    EXPECT_EQ(next, c.source);
  }
}

TEST(AreaTaps, NothingForEnlargingOrEmptyLines) {
  EXPECT_TRUE(ComputeAreaTaps(3, 4).first.empty());
  EXPECT_TRUE(ComputeAreaTaps(0, 0).first.empty());
  EXPECT_TRUE(ComputeAreaTaps(5, 0).first.empty());
}

TEST(ReduceByAreaAverage, EveryPixelIsWithinOneStepOfTheExactAreaMean) {
  const struct {
    int sw, sh, dw, dh;
  } sizes[] = {
      {1, 1, 1, 1},   {9, 1, 1, 1},   {1, 9, 1, 4},     {9, 9, 9, 4},  {7, 5, 3, 2},
      {13, 11, 7, 5}, {25, 3, 18, 2}, {17, 17, 16, 16}, {40, 6, 3, 5}, {31, 37, 31, 37},
  };
  for (PixelFormat format : {PixelFormat::Bits24, PixelFormat::Bits32}) {
    for (const auto& s : sizes) {
      SCOPED_TRACE(testing::Message() << FormatStorageBits(format) << " bits " << s.sw << "x" << s.sh
                                      << " -> " << s.dw << "x" << s.dh);
      const Bitmap source = Noise(s.sw, s.sh, format, static_cast<uint32_t>(s.sw * 131 + s.sh));
      Bitmap target;
      ASSERT_TRUE(target.Create(s.dw, s.dh, PixelFormat::Bits32));
      ASSERT_TRUE(ReduceByAreaAverage(source, target));
      int worst = 0;
      for (int y = 0; y < s.dh; ++y)
        for (int x = 0; x < s.dw; ++x) {
          for (int c = 0; c < 3; ++c) {
            const int got = target.ScanLine(y)[x * 4 + c];
            const double want = ReferenceMean(source, s.dw, s.dh, x, y, c);
            // The 1e-9 absorbs floating-point noise, so a difference of exactly 1 still counts as
            // 1, while 1.2 rounds up to 2 and fails the check below.
            worst = std::max(worst, static_cast<int>(std::ceil(std::abs(got - want) - 1e-9)));
          }
          const int alpha = target.ScanLine(y)[x * 4 + 3];
          if (format == PixelFormat::Bits24)
            EXPECT_EQ(alpha, 255);
          else
            EXPECT_NEAR(alpha, ReferenceMean(source, s.dw, s.dh, x, y, 3), 1.0);
        }
      EXPECT_LE(worst, 1);
    }
  }
}

TEST(ReduceByAreaAverage, FlatColoursStayExactAndHalvesRoundToTheNearest) {
  Bitmap flat;
  // Neither 23 -> 10 nor 19 -> 7 divides evenly, so source pixels are split between targets. The
  // expected 0xFFFF8001 is opaque with red 255, green 128 and blue 1.
  ASSERT_TRUE(flat.Create(23, 19, PixelFormat::Bits24));
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < 23; ++x) {
      uint8_t* px = flat.ScanLine(y) + x * 3;
      px[0] = 1, px[1] = 128, px[2] = 255;
    }
  Bitmap target;
  ASSERT_TRUE(target.Create(10, 7, PixelFormat::Bits32));
  ASSERT_TRUE(ReduceByAreaAverage(flat, target));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(target.PixelArgb(x, y), 0xFFFF8001u) << x << "," << y;

  // Black and white columns, two to a target pixel: 127.5 rounds to 128 everywhere.
  Bitmap stripes;
  ASSERT_TRUE(stripes.Create(8, 2, PixelFormat::Bits24));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) std::fill_n(stripes.ScanLine(y) + x * 3, 3, x % 2 ? 255 : 0);
  ASSERT_TRUE(target.Create(4, 1, PixelFormat::Bits32));
  ASSERT_TRUE(ReduceByAreaAverage(stripes, target));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(target.PixelArgb(x, 0), 0xFF808080u) << x;
}

TEST(ReduceByAreaAverage, TheTopRowsOfTheSourceMakeTheTopRowOfTheTarget) {
  // Rows are stored bottom-up: a reduction that read them in memory order would turn the picture.
  Bitmap source;
  ASSERT_TRUE(source.Create(4, 6, PixelFormat::Bits24));
  // Source rows 0 and 1 feed target row 0, so it must be 240, or 0xF0; rows 4 and 5 feed target
  // row 2, which must be 0.
  for (int y = 0; y < 6; ++y) std::fill_n(source.ScanLine(y), 12, static_cast<uint8_t>(y < 2 ? 240 : 0));
  Bitmap target;
  ASSERT_TRUE(target.Create(2, 3, PixelFormat::Bits32));
  ASSERT_TRUE(ReduceByAreaAverage(source, target));
  EXPECT_EQ(target.PixelArgb(1, 0) & 0xFFFFFF, 0xF0F0F0u);
  EXPECT_EQ(target.PixelArgb(1, 2) & 0xFFFFFF, 0u);
}

TEST(ReduceByAreaAverage, RefusesWhatItCannotDo) {
  const Bitmap source = Noise(8, 8, PixelFormat::Bits24, 1);
  const struct {
    int w, h;
    PixelFormat format;
  } targets[] = {
      {9, 8, PixelFormat::Bits32},  // enlarging
      {8, 9, PixelFormat::Bits32},
      {4, 4, PixelFormat::Bits24},  // the target is always 32 bits
  };
  for (const auto& t : targets) {
    Bitmap target;
    ASSERT_TRUE(target.Create(t.w, t.h, t.format));
    EXPECT_FALSE(ReduceByAreaAverage(source, target)) << t.w << "x" << t.h;
  }
  Bitmap palette;
  ASSERT_TRUE(palette.Create(8, 8, PixelFormat::Bits8));
  Bitmap target, empty;
  ASSERT_TRUE(target.Create(4, 4, PixelFormat::Bits32));
  EXPECT_FALSE(ReduceByAreaAverage(palette, target));
  EXPECT_FALSE(ReduceByAreaAverage(empty, target));
}

TEST(ReduceByAreaAverage, GivesUpWhenItsThreadIsAskedToEnd) {
  // The flag is already set when the reduction starts, so the refusal comes from the stop request:
  // the sizes and formats used here are otherwise valid.
  std::atomic<bool> stop{true};
  ThreadStopScope scope(stop);
  const Bitmap source = Noise(40, 40, PixelFormat::Bits24, 2);
  Bitmap target;
  ASSERT_TRUE(target.Create(30, 30, PixelFormat::Bits32));
  EXPECT_FALSE(ReduceByAreaAverage(source, target));
}

TEST(ReduceByAreaAverage, WaitsWhileTheShowDrawsAWholePicture) {
  const Bitmap source = Noise(64, 64, PixelFormat::Bits24, 3);
  Bitmap target;
  ASSERT_TRUE(target.Create(50, 50, PixelFormat::Bits32));
  EXPECT_TRUE(
      test::WaitsWhileAWholePictureIsDrawn([&] { EXPECT_TRUE(ReduceByAreaAverage(source, target)); }));
}

}  // namespace
}  // namespace glimm

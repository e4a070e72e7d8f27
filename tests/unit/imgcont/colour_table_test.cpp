#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "imgcont/colour_lut.h"

namespace glimm {
namespace {

// A transform computed by a function of one pixel, as the colour engine would compute it.
class FunctionTransform : public ColourTransform {
 public:
  FunctionTransform(size_t inBytes, std::function<void(const uint8_t*, uint8_t*)> f)
      : inBytes_(inBytes), f_(std::move(f)) {}
  bool Translate(const uint8_t* in, uint8_t* out, size_t count) override {
    ++calls;
    for (size_t i = 0; i < count; ++i) {
      uint8_t pixel[4] = {};
      for (size_t b = 0; b < inBytes_; ++b) pixel[b] = in[i * inBytes_ + b];
      f_(pixel, out + i * 3);
    }
    return !fail;
  }
  int calls = 0;
  bool fail = false;

 private:
  size_t inBytes_;
  std::function<void(const uint8_t*, uint8_t*)> f_;
};

uint8_t Clamp(double v) { return static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); }

// A smooth wide-gamut-to-sRGB-like transform: linearise, mix the channels, encode again.
void MixChannels(const uint8_t* bgr, uint8_t* out) {
  double lin[3];
  for (int i = 0; i < 3; ++i) lin[i] = std::pow(bgr[i] / 255.0, 2.2);
  const double b = 0.9 * lin[0] + 0.1 * lin[1], g = 0.05 * lin[0] + 0.85 * lin[1] + 0.1 * lin[2],
               r = 0.2 * lin[1] + 0.8 * lin[2];
  out[0] = Clamp(std::pow(b, 1 / 2.2) * 255);
  out[1] = Clamp(std::pow(g, 1 / 2.2) * 255);
  out[2] = Clamp(std::pow(r, 1 / 2.2) * 255);
}

// The grid's nodes hold whole levels, so a level between two nodes can come out one step off.
TEST(RgbColourTable, IdentityKeepsEveryLevelOfEachChannelWithinOneStep) {
  FunctionTransform identity(
      3, [](const uint8_t* in, uint8_t* out) { out[0] = in[0], out[1] = in[1], out[2] = in[2]; });
  RgbColourTable table;
  ASSERT_TRUE(table.Build(identity));
  EXPECT_EQ(identity.calls, 1);  // one call for the whole grid
  for (int v = 0; v < 256; ++v) {
    const uint8_t level = static_cast<uint8_t>(v);
    uint8_t pixel[3] = {level, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2)};
    table.Apply(pixel);
    EXPECT_NEAR(pixel[0], level, 1);
    EXPECT_NEAR(pixel[1], 255 - v, 1);
    EXPECT_NEAR(pixel[2], v / 2, 1);
    if (v == 0 || v == 255) {
      EXPECT_EQ(pixel[0], level);  // black and white stay exact
    }
  }
}

TEST(RgbColourTable, FollowsASmoothTransformWithinOneLevelAndKeepsTheFourthByte) {
  FunctionTransform mix(3, MixChannels);
  RgbColourTable table;
  ASSERT_TRUE(table.Build(mix));
  std::vector<uint8_t> row;
  std::vector<uint8_t> expected;
  for (int b = 0; b < 256; b += 5)
    for (int g = 0; g < 256; g += 7)
      for (int r = 0; r < 256; r += 3) {
        const uint8_t pixel[4] = {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r),
                                  77};
        row.insert(row.end(), pixel, pixel + 4);
        uint8_t want[3];
        MixChannels(pixel, want);
        expected.insert(expected.end(), want, want + 3);
      }
  const int width = static_cast<int>(row.size() / 4);
  table.ApplyRow(row.data(), width, 4);
  int worst = 0;
  double total = 0;
  for (int i = 0; i < width; ++i) {
    EXPECT_EQ(row[static_cast<size_t>(i) * 4 + 3], 77);
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(row[static_cast<size_t>(i) * 4 + c] - expected[static_cast<size_t>(i) * 3 + c]);
      worst = std::max(worst, d);
      total += d;
    }
  }
  // The steepest part of the curve (dark levels) is where a grid is least exact.
  EXPECT_LE(worst, 3);
  EXPECT_LT(total / (width * 3.0), 0.5);
}

TEST(RgbColourTable, ReportsAFailingTransform) {
  FunctionTransform broken(3, MixChannels);
  broken.fail = true;
  RgbColourTable table;
  EXPECT_FALSE(table.Build(broken));
}

TEST(CmykColourTable, FollowsTheInkFormula) {
  auto ink = [](const uint8_t* cmyk, uint8_t* bgr) {
    const double white = (255 - cmyk[3]) / 255.0;
    bgr[0] = Clamp((255 - cmyk[2]) * white);
    bgr[1] = Clamp((255 - cmyk[1]) * white);
    bgr[2] = Clamp((255 - cmyk[0]) * white);
  };
  FunctionTransform transform(4, ink);
  CmykColourTable table;
  ASSERT_TRUE(table.Build(transform));
  int worst = 0;
  for (int c = 0; c < 256; c += 17)
    for (int m = 0; m < 256; m += 15)
      for (int y = 0; y < 256; y += 51)
        for (int k = 0; k < 256; k += 13) {
          const uint8_t in[4] = {static_cast<uint8_t>(c), static_cast<uint8_t>(m), static_cast<uint8_t>(y),
                                 static_cast<uint8_t>(k)};
          uint8_t got[3], want[3];
          table.ApplyRow(in, got, 1);
          ink(in, want);
          for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
        }
  // The product of ink and black is not linear inside a cell; the error stays small.
  EXPECT_LE(worst, 4);
}

TEST(GreyColourTable, TakesEachGreyLevelToItsEntry) {
  FunctionTransform darker(1, [](const uint8_t* in, uint8_t* out) {
    out[0] = static_cast<uint8_t>(in[0] / 2);
    out[1] = static_cast<uint8_t>(in[0] / 3);
    out[2] = static_cast<uint8_t>(in[0] / 4);
  });
  GreyColourTable table;
  ASSERT_TRUE(table.Build(darker));
  uint8_t row[6] = {200, 200, 200, 90, 90, 90};
  table.ApplyRow(row, 2, 3);
  EXPECT_EQ(row[0], 100);
  EXPECT_EQ(row[1], 66);
  EXPECT_EQ(row[2], 50);
  EXPECT_EQ(row[3], 45);
  EXPECT_EQ(row[4], 30);
  EXPECT_EQ(row[5], 22);
}

}  // namespace
}  // namespace glimm

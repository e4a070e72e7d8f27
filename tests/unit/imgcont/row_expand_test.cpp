#include "imgcont/row_expand.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

TEST(RowExpandTest, TwoBitIndicesWidenToFourBits) {
  struct Case {
    std::vector<uint8_t> source;
    int width;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {{0x1B}, 4, {0x01, 0x23}},
      {{0xE4}, 4, {0x32, 0x10}},
      {{0xC0}, 1, {0x30}},
      {{0x1B, 0x80}, 5, {0x01, 0x23, 0x20}},
      {{0xFF, 0xFF}, 7, {0x33, 0x33, 0x33, 0x30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<uint8_t> out(c.expected.size(), 0xAA);
    ExpandTwoBitRow(c.source.data(), out.data(), c.width);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(RowExpandTest, SixteenBitSamplesKeepTheHighByte) {
  const uint8_t rgb48[] = {0x11, 0xC0, 0x22, 0x80, 0x33, 0x40, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x01};
  uint8_t bgr[6] = {};
  Rgb48ToBgrRow(rgb48, bgr, 2);
  EXPECT_EQ(std::vector<uint8_t>(bgr, bgr + 6), (std::vector<uint8_t>{0x40, 0x80, 0xC0, 0x01, 0x00, 0xFF}));
  const uint8_t rgba64[] = {0, 1, 0, 2, 0, 3, 0, 4};
  uint8_t bgra[4] = {};
  Rgba64ToBgraRow(rgba64, bgra, 1);
  EXPECT_EQ(std::vector<uint8_t>(bgra, bgra + 4), (std::vector<uint8_t>{3, 2, 1, 4}));
  const uint8_t grey16[] = {0xFF, 0x12, 0x00, 0xFE};
  uint8_t grey[6] = {};
  Grey16ToBgrRow(grey16, grey, 2);
  EXPECT_EQ(std::vector<uint8_t>(grey, grey + 6), (std::vector<uint8_t>{0x12, 0x12, 0x12, 0xFE, 0xFE, 0xFE}));
}

TEST(RowExpandTest, GreyRampsRunFromBlackToWhite) {
  const std::pair<int, std::vector<uint8_t>> cases[] = {{1, {0, 255}}, {2, {0, 85, 170, 255}}};
  for (const auto& [bits, levels] : cases) {
    SCOPED_TRACE(bits);
    std::vector<PaletteEntry> ramp = GreyRamp(bits);
    ASSERT_EQ(ramp.size(), levels.size());
    for (size_t i = 0; i < levels.size(); ++i)
      EXPECT_EQ(ramp[i], (PaletteEntry{levels[i], levels[i], levels[i], 0}));
  }
  EXPECT_EQ(GreyRamp(4)[1], (PaletteEntry{17, 17, 17, 0}));
  EXPECT_EQ(GreyRamp(4)[15], (PaletteEntry{255, 255, 255, 0}));
}

}  // namespace
}  // namespace glimm

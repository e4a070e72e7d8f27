#include "settings/dialog_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace glimm {
namespace {

TEST(PreviewSizeTest, HalvesWidthAndHeightRoundingDown) {
  struct Case {
    Size picture;
    int halvings;
    Size client;
  };
  const Case cases[] = {
      {{640, 480}, 0, {640, 480}},  {{640, 480}, 1, {320, 240}},   {{640, 480}, 2, {160, 120}},
      {{3, 3}, 1, {1, 1}},          {{3, 3}, 2, {0, 0}},           {{5, 2}, 1, {2, 1}},
      {{640, 480}, -1, {640, 480}}, {{640, 480}, 1000000, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.halvings);
    EXPECT_EQ(PreviewClientSize(c.picture, c.halvings), c.client);
  }
  EXPECT_FALSE(PreviewStretches(0));
  EXPECT_FALSE(PreviewStretches(-2));
  EXPECT_TRUE(PreviewStretches(1));
}

// Pictures larger than the screen are halved further until the window fits; the others keep
// their sizes exactly.
TEST(PreviewSizeTest, LargePicturesAreHalvedFurtherUntilTheyFit) {
  struct Case {
    Size client;
    Size room;
    Size fitted;
  } cases[] = {
      {{640, 480}, {1266, 690}, {640, 480}},   {{1266, 690}, {1266, 690}, {1266, 690}},
      {{4000, 3000}, {1266, 690}, {500, 375}}, {{1267, 10}, {1266, 690}, {633, 5}},
      {{10, 2000}, {1266, 690}, {2, 500}},     {{6000, 4000}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.client.width << "x" << c.client.height);
    EXPECT_EQ(FitPreviewIntoRoom(c.client, c.room), c.fitted);
  }
}

// The preview's window size decides how small a picture may be decoded: only a stretched picture,
// down to the client size.
TEST(PreviewSizeTest, ShrunkSizeIsTheStretchedClientSize) {
  struct Case {
    Size picture;
    int halvings;
    std::optional<Size> shrunk;
  } cases[] = {
      {{6000, 4000}, 1, Size{750, 500}},  // halved, then halved twice more to fit
      {{800, 600}, 1, Size{400, 300}},   {{800, 600}, 0, std::nullopt},  // own size, no stretch
      {{6000, 4000}, 0, Size{750, 500}},                                 // too large: stretched into the room
      {{800, 600}, -1, std::nullopt},    {{1, 1}, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height << " / " << c.halvings);
    EXPECT_EQ(PreviewShrunkSize(c.picture, c.halvings, Size{1266, 690}), c.shrunk);
  }
}

// Transparent parts of a picture show the window's colour behind them.
TEST(PreviewPixelsTest, TransparencyShowsTheBackground) {
  const uint32_t face = 0xF0F0F0;
  Bitmap rgba;
  ASSERT_TRUE(rgba.Create(3, 1, PixelFormat::Bits32));
  const uint8_t quads[] = {0, 0, 0, 0, 50, 100, 200, 128, 1, 2, 3, 255};
  std::copy(std::begin(quads), std::end(quads), rgba.ScanLine(0));
  rgba.SetAlphaMeaningful(true);
  EXPECT_EQ(PreviewPixels(rgba, face), (std::vector<uint32_t>{0xF0F0F0, 0xDCAA91, 0x030201}));
  rgba.SetAlphaMeaningful(false);  // the fourth byte is no alpha then
  EXPECT_EQ(PreviewPixels(rgba, face), (std::vector<uint32_t>{0x000000, 0xC86432, 0x030201}));

  Bitmap gif;
  ASSERT_TRUE(gif.Create(2, 1, PixelFormat::Bits8));
  std::vector<PaletteEntry> palette(256, PaletteEntry{});
  palette[1] = {255, 0, 255, 0};
  gif.SetPalette(palette);
  gif.ScanLine(0)[0] = 1;
  gif.SetTransparent(true, 0xFF00FF);
  EXPECT_EQ(PreviewPixels(gif, face), (std::vector<uint32_t>{0xF0F0F0, 0x000000}));
}

}  // namespace
}  // namespace glimm

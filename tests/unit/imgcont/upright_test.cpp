#include "imgcont/upright.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace glimm {
namespace {

// A 3 x 2 picture whose six pixels are told apart by their blue value:
//   a b c
//   d e f
Bitmap Letters() {
  Bitmap b;
  b.Create(3, 2, PixelFormat::Bits32);
  const char* rows[] = {"abc", "def"};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) b.ScanLine(y)[4 * x] = static_cast<uint8_t>(rows[y][x]);
  return b;
}

std::vector<std::string> LettersOf(const Bitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) row += static_cast<char>(b.PixelArgb(x, y) & 0xFF);
    rows.push_back(row);
  }
  return rows;
}

TEST(UprightTest, EachOrientationAsTheCameraSawIt) {
  // What Exif means by each value, written out for the picture above.
  const std::vector<std::vector<std::string>> expected = {
      {"abc", "def"},      // 1 as stored
      {"cba", "fed"},      // 2 mirrored left to right
      {"fed", "cba"},      // 3 half a turn
      {"def", "abc"},      // 4 mirrored top to bottom
      {"ad", "be", "cf"},  // 5 mirrored along the main diagonal
      {"da", "eb", "fc"},  // 6 a quarter turn clockwise
      {"fc", "eb", "da"},  // 7 mirrored along the other diagonal
      {"cf", "be", "ad"},  // 8 a quarter turn anticlockwise
  };
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(testing::Message() << "orientation " << orientation);
    Bitmap picture = Letters();
    ASSERT_TRUE(TurnUpright(picture, orientation));
    EXPECT_EQ(LettersOf(picture), expected[orientation - 1]);
    EXPECT_EQ(OrientationSwapsSides(orientation), orientation >= 5);
  }
}

// The picture as colours, row by row from the top, and the two plain moves that make up every
// orientation.
using Grid = std::vector<std::vector<uint32_t>>;

Grid GridOf(const Bitmap& b) {
  Grid g(static_cast<size_t>(b.Height()), std::vector<uint32_t>(static_cast<size_t>(b.Width())));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) g[y][x] = b.PixelArgb(x, y);
  return g;
}

Grid Mirror(Grid g) {
  for (auto& row : g) std::reverse(row.begin(), row.end());
  return g;
}
Grid Flip(Grid g) {
  std::reverse(g.begin(), g.end());
  return g;
}
Grid Transpose(const Grid& g) {
  Grid t(g[0].size(), std::vector<uint32_t>(g.size()));
  for (size_t y = 0; y < g.size(); ++y)
    for (size_t x = 0; x < g[y].size(); ++x) t[x][y] = g[y][x];
  return t;
}

Grid Reference(const Grid& g, int orientation) {
  switch (orientation) {
    case 2:
      return Mirror(g);
    case 3:
      return Flip(Mirror(g));
    case 4:
      return Flip(g);
    case 5:
      return Transpose(g);
    case 6:
      return Mirror(Transpose(g));
    case 7:
      return Flip(Mirror(Transpose(g)));
    case 8:
      return Flip(Transpose(g));
    default:
      return g;
  }
}

// A picture of varied pixels, larger than one tile of the turn and of odd size, so partial tiles
// and pixels that share a byte are both met.
Bitmap Varied(PixelFormat format, int width, int height) {
  Bitmap b;
  b.Create(width, height, format);
  uint32_t state = 99;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = b.ScanLine(y);
    for (int i = 0; i < b.Stride(); ++i) {
      state = state * 1103515245u + 12345u;
      row[i] = static_cast<uint8_t>(state >> 16);
    }
  }
  if (b.HasPalette()) {
    std::vector<PaletteEntry> palette(b.Palette().size());
    for (size_t i = 0; i < palette.size(); ++i)
      palette[i] = PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                static_cast<uint8_t>(i * 7), 0};
    b.SetPalette(palette);
  }
  if (format == PixelFormat::Bits32) b.SetAlphaMeaningful(true);
  return b;
}

TEST(UprightTest, EveryPixelFormatTurnsLikeItsColours) {
  const PixelFormat formats[] = {PixelFormat::Bits1,  PixelFormat::Bits4,  PixelFormat::Bits8,
                                 PixelFormat::Bits15, PixelFormat::Bits16, PixelFormat::Bits24,
                                 PixelFormat::Bits32};
  // 45 x 70: partial tiles and padded rows; 64 x 33: rows without padding, so the last pixel
  // ends the pixel memory.
  for (auto [width, height] : {std::pair{45, 70}, std::pair{64, 33}})
    for (PixelFormat format : formats) {
      const Bitmap stored = Varied(format, width, height);
      const Grid colours = GridOf(stored);
      for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(testing::Message() << FormatStorageBits(format) << "-bit format "
                                        << static_cast<int>(format) << ", orientation " << orientation);
        Bitmap picture = stored;
        ASSERT_TRUE(TurnUpright(picture, orientation));
        EXPECT_EQ(picture.Format(), format);
        EXPECT_EQ(GridOf(picture), Reference(colours, orientation));
      }
    }
}

TEST(UprightTest, PaletteAlphaAndTransparentColourGoAlong) {
  Bitmap picture = Varied(PixelFormat::Bits8, 5, 3);
  picture.SetTransparent(true, 0x00123456);
  const std::vector<PaletteEntry> palette = picture.Palette();
  ASSERT_TRUE(TurnUpright(picture, 6));
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Height(), 5);
  EXPECT_EQ(picture.Palette(), palette);
  EXPECT_TRUE(picture.Transparent());
  EXPECT_EQ(picture.TransparentColor(), 0x00123456u);

  Bitmap withAlpha = Varied(PixelFormat::Bits32, 4, 2);
  ASSERT_TRUE(TurnUpright(withAlpha, 8));
  EXPECT_TRUE(withAlpha.AlphaMeaningful());
}

TEST(UprightTest, NoOrientationLeavesThePictureAlone) {
  for (int orientation : {0, 1, 9, -3}) {
    SCOPED_TRACE(orientation);
    Bitmap picture = Varied(PixelFormat::Bits24, 7, 4);
    const uint8_t* pixels = picture.Bits();
    const Grid before = GridOf(picture);
    ASSERT_TRUE(TurnUpright(picture, orientation));
    EXPECT_EQ(picture.Bits(), pixels);  // not even copied
    EXPECT_EQ(GridOf(picture), before);
  }
  Bitmap empty;
  EXPECT_TRUE(TurnUpright(empty, 6));
  EXPECT_TRUE(empty.Empty());
}

TEST(UprightTest, TargetOfTheUprightShapeIsReused) {
  const Bitmap stored = Varied(PixelFormat::Bits24, 9, 4);
  Bitmap target;
  ASSERT_TRUE(target.Create(4, 9, PixelFormat::Bits24));
  const uint8_t* pixels = target.Bits();
  ASSERT_TRUE(TurnUprightInto(stored, 8, target));
  EXPECT_EQ(target.Bits(), pixels);
  EXPECT_EQ(GridOf(target), Reference(GridOf(stored), 8));
  // A target of another shape is made anew.
  ASSERT_TRUE(TurnUprightInto(stored, 3, target));
  EXPECT_EQ(target.Width(), 9);
  EXPECT_EQ(GridOf(target), Reference(GridOf(stored), 3));
}

}  // namespace
}  // namespace glimm

#include "imgcont/flatten.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/software_canvas.h"

namespace glimm {
namespace {

// Sets pixel (x, y) of a 24- or 32-bit picture from 0xAARRGGBB, or an index of a palette one.
void Put(Bitmap& b, int x, int y, uint32_t value) {
  uint8_t* row = b.ScanLine(y);
  switch (b.Format()) {
    case PixelFormat::Bits8:
      row[x] = static_cast<uint8_t>(value);
      break;
    case PixelFormat::Bits24:
      row[3 * x] = value & 0xFF, row[3 * x + 1] = (value >> 8) & 0xFF, row[3 * x + 2] = (value >> 16) & 0xFF;
      break;
    default:
      for (int i = 0; i < 4; ++i) row[4 * x + i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

struct PictureCase {
  const char* name;
  std::function<Bitmap()> make;
};

Bitmap Rgba() {  // a translucent ellipse-like spot on transparent ground
  Bitmap b;
  b.Create(3, 2, PixelFormat::Bits32);
  const uint32_t pixels[] = {0x00FFFFFF, 0x80C86432, 0xFF102030, 0x40FFFFFF, 0x01FF0000, 0xFE00FF00};
  for (int i = 0; i < 6; ++i) Put(b, i % 3, i / 3, pixels[i]);
  b.SetAlphaMeaningful(true);
  return b;
}

Bitmap GifLike() {  // 8-bit palette, index 2 is the transparent colour
  Bitmap b;
  b.Create(3, 2, PixelFormat::Bits8);
  std::vector<PaletteEntry> palette(256, PaletteEntry{});
  palette[1] = {10, 20, 30, 0};
  palette[2] = {255, 0, 255, 0};
  b.SetPalette(palette);
  const uint32_t indices[] = {2, 1, 2, 0, 2, 1};
  for (int i = 0; i < 6; ++i) Put(b, i % 3, i / 3, indices[i]);
  b.SetTransparent(true, 0xFF00FF);
  return b;
}

Bitmap KeyedRgb() {  // 24 bits with a transparent colour (a PNG with tRNS)
  Bitmap b;
  b.Create(3, 2, PixelFormat::Bits24);
  const uint32_t pixels[] = {0x123456, 0xFFFFFF, 0x123456, 0x000001, 0x654321, 0x123456};
  for (int i = 0; i < 6; ++i) Put(b, i % 3, i / 3, pixels[i]);
  b.SetTransparent(true, 0x563412);  // 0x00BBGGRR of 0x123456
  return b;
}

Bitmap KeyedRgba() {
  Bitmap b = Rgba();
  b.SetTransparent(true, 0x302010);
  return b;
}

// The plain draw over the erased (black) place and a rectangle copy of the flattened picture
// give the same pixels, whatever transparency the picture had.
TEST(FlattenOntoBlackTest, RectangleCopiesShowWhatThePlainDrawShows) {
  const PictureCase cases[] = {{"RGBA", Rgba},
                               {"GIF with a transparent index", GifLike},
                               {"24 bits with a transparent colour", KeyedRgb},
                               {"RGBA with a transparent colour", KeyedRgba}};
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap original = c.make();
    Bitmap drawn, copied;
    ASSERT_TRUE(drawn.Create(5, 4, PixelFormat::Bits32));
    ASSERT_TRUE(copied.Create(5, 4, PixelFormat::Bits32));
    SoftwareCanvas(drawn).DrawBitmap(1, 1, original);
    Bitmap flat = c.make();
    FlattenOntoBlack(flat);
    EXPECT_FALSE(flat.Transparent());
    EXPECT_FALSE(flat.AlphaMeaningful());
    EXPECT_EQ(flat.Format(), original.Format()) << "the bit depth stays";
    SoftwareCanvas(copied).CopyPiece(1, 1, flat, Rect{0, 0, 3, 2});
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(copied.PixelArgb(x, y) & 0xFFFFFF, drawn.PixelArgb(x, y) & 0xFFFFFF) << x << "," << y;
  }
}

TEST(FlattenOntoBlackTest, AlphaIsMultipliedInAndOpaquePicturesStayAsTheyAre) {
  Bitmap flat = Rgba();
  FlattenOntoBlack(flat);
  EXPECT_EQ(flat.PixelArgb(0, 0) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(flat.PixelArgb(1, 0) & 0xFFFFFF, 0x643219u);  // 200, 100, 50 at alpha 128
  EXPECT_EQ(flat.PixelArgb(2, 0) & 0xFFFFFF, 0x102030u);

  Bitmap plain;
  ASSERT_TRUE(plain.Create(2, 1, PixelFormat::Bits32));
  Put(plain, 0, 0, 0x00ABCDEF);  // alpha not meaningful: the channel is ignored
  FlattenOntoBlack(plain);
  EXPECT_EQ(plain.ScanLine(0)[0], 0xEF);
  EXPECT_EQ(plain.ScanLine(0)[3], 0x00) << "untouched";
}

}  // namespace
}  // namespace glimm

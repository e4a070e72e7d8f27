#include "core/software_canvas.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

constexpr uint32_t kSentinel = 0xFF123456u;  // what the target holds before drawing

Bitmap Target(int w, int h, PixelFormat format = PixelFormat::Bits32) {
  Bitmap bmp;
  EXPECT_TRUE(bmp.Create(w, h, format));
  SoftwareCanvas(bmp).FillRect({0, 0, w, h}, 0x563412);
  return bmp;
}

// A 24-bit picture whose every pixel has its own colour.
Bitmap Picture(int w, int h) {
  Bitmap bmp;
  EXPECT_TRUE(bmp.Create(w, h, PixelFormat::Bits24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bmp.ScanLine(y) + 3 * x;
      p[0] = static_cast<uint8_t>(x * 10 + 1), p[1] = static_cast<uint8_t>(y * 10 + 2), p[2] = 200;
    }
  return bmp;
}

void SetPixel32(Bitmap& bmp, int x, int y, uint32_t argb) {
  uint8_t* p = bmp.ScanLine(y) + 4 * x;
  p[0] = argb & 0xFF, p[1] = (argb >> 8) & 0xFF, p[2] = (argb >> 16) & 0xFF, p[3] = argb >> 24;
}

TEST(SoftwareCanvasTest, CopyPieceIsLimitedToThePictureAndTheTarget) {
  struct Case {
    const char* name;
    int x, y;
    Rect source;
  } cases[] = {
      {"inside", 2, 1, {1, 1, 3, 3}},
      {"piece reaching outside the picture on every side", 1, 1, {-5, -5, 20, 20}},
      {"piece with negative left and top", 3, 2, {-2, -1, 2, 2}},
      {"destination partly beyond the target", 6, 4, {0, 0, 5, 4}},
      {"destination at negative coordinates", -3, -2, {0, 0, 5, 4}},
      {"empty piece", 0, 0, {3, 3, 3, 5}},
  };
  const Bitmap picture = Picture(5, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap target = Target(8, 6);
    SoftwareCanvas(target).CopyPiece(c.x, c.y, picture, c.source);
    for (int ty = 0; ty < 6; ++ty)
      for (int tx = 0; tx < 8; ++tx) {
        Point src{tx - c.x, ty - c.y};
        bool drawn = c.source.Contains(src) && Rect{0, 0, 5, 4}.Contains(src);
        uint32_t expected = drawn ? picture.PixelArgb(src.x, src.y) : kSentinel;
        ASSERT_EQ(target.PixelArgb(tx, ty), expected) << "at " << tx << "," << ty;
      }
  }
}

TEST(SoftwareCanvasTest, ClipRegionLimitsEveryKindOfDrawing) {
  const ClipRegion ring{{Shape::Kind::Ellipse, {0, 0, 10, 8}, {}},
                        Shape{Shape::Kind::Ellipse, {3, 2, 7, 6}, {}}};
  const Region region = Region::FromClip(ring, {0, 0, 10, 8});
  const Bitmap picture = Picture(10, 8);
  struct Case {
    const char* name;
    void (*draw)(Canvas&, const Bitmap&);
  } cases[] = {
      {"fill",
       [](Canvas& c, const Bitmap&) {
         c.FillRect({0, 0, 10, 8}, 0x00FF00);
       }},
      {"copy",
       [](Canvas& c, const Bitmap& p) {
         c.CopyPiece(0, 0, p, {0, 0, 10, 8});
       }},
      {"pieces",
       [](Canvas& c, const Bitmap& p) {
         c.CopyPieces(0, 0, p, {{0, 0, 5, 8}, {5, 0, 10, 8}});
       }},
      {"draw", [](Canvas& c, const Bitmap& p) { c.DrawBitmap(0, 0, p); }},
      {"blend", [](Canvas& c, const Bitmap& p) { c.DrawBitmapBlended(0, 0, p, 255); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap target = Target(10, 8);
    SoftwareCanvas canvas(target);
    canvas.SetClip(&ring);
    c.draw(canvas, picture);
    int inside = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        bool in = region.Contains(x, y);
        inside += in;
        ASSERT_EQ(target.PixelArgb(x, y) != kSentinel, in) << "at " << x << "," << y;
      }
    EXPECT_GT(inside, 20);
    // Without a clip the same drawing reaches every pixel.
    canvas.SetClip(nullptr);
    c.draw(canvas, picture);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) ASSERT_NE(target.PixelArgb(x, y), kSentinel) << "at " << x << "," << y;
  }
}

TEST(SoftwareCanvasTest, ConstantOpacityBlendRoundsToNearest) {
  struct Case {
    uint8_t picture, screen;
    int alpha;
    uint8_t expected;
  } cases[] = {
      {255, 0, 128, 128}, {0, 255, 128, 127},  {100, 200, 0, 200},  {100, 200, 255, 100}, {1, 0, 127, 0},
      {1, 0, 128, 1},     {200, 100, 51, 120}, {100, 200, -5, 200}, {100, 200, 300, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.picture} << " over " << int{c.screen} << " at " << c.alpha);
    Bitmap picture, target;
    ASSERT_TRUE(picture.Create(1, 1, PixelFormat::Bits24));
    ASSERT_TRUE(target.Create(1, 1, PixelFormat::Bits24));
    // Each channel of the pixel carries the value, to show the channels are blended alike.
    std::fill(picture.ScanLine(0), picture.ScanLine(0) + 3, c.picture);
    std::fill(target.ScanLine(0), target.ScanLine(0) + 3, c.screen);
    SoftwareCanvas(target).DrawBitmapBlended(0, 0, picture, c.alpha);
    uint32_t e = c.expected;
    EXPECT_EQ(target.PixelArgb(0, 0), 0xFF000000u | e << 16 | e << 8 | e);
  }
}

TEST(SoftwareCanvasTest, DrawHonoursStraightAlphaAndTheTransparentColour) {
  Bitmap picture;
  ASSERT_TRUE(picture.Create(4, 1, PixelFormat::Bits32));
  SetPixel32(picture, 0, 0, 0xFFFF0000);  // opaque red
  SetPixel32(picture, 1, 0, 0x80FF0000);  // half red
  SetPixel32(picture, 2, 0, 0x00FF0000);  // invisible
  SetPixel32(picture, 3, 0, 0xFF00FF00);  // the transparent colour, green
  struct Case {
    const char* name;
    bool alpha;
    bool transparent;
    int opacity;  // < 0: DrawBitmap
    uint32_t expected[4];
  } cases[] = {
      {"opaque", false, false, -1, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF00FF00}},
      {"alpha", true, false, -1, {0xFFFF0000, 0xFF80007F, 0xFF0000FF, 0xFF00FF00}},
      {"transparent colour", false, true, -1, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF}},
      {"alpha and constant opacity", true, true, 128, {0xFF80007F, 0xFF4000BF, 0xFF0000FF, 0xFF0000FF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture.SetAlphaMeaningful(c.alpha);
    picture.SetTransparent(c.transparent, 0x00FF00);
    Bitmap target;
    ASSERT_TRUE(target.Create(4, 1, PixelFormat::Bits24));
    SoftwareCanvas canvas(target);
    canvas.FillRect({0, 0, 4, 1}, 0xFF0000);  // blue
    if (c.opacity < 0)
      canvas.DrawBitmap(0, 0, picture);
    else
      canvas.DrawBitmapBlended(0, 0, picture, c.opacity);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target.PixelArgb(x, 0), c.expected[x]) << "pixel " << x;
  }
}

TEST(SoftwareCanvasTest, EverySourceFormatIsCopiedIntoBothTargetFormats) {
  const PixelFormat sources[] = {PixelFormat::Bits1,  PixelFormat::Bits4,  PixelFormat::Bits8,
                                 PixelFormat::Bits15, PixelFormat::Bits16, PixelFormat::Bits24,
                                 PixelFormat::Bits32};
  for (PixelFormat target : {PixelFormat::Bits24, PixelFormat::Bits32}) {
    for (PixelFormat format : sources) {
      SCOPED_TRACE(testing::Message()
                   << "source " << static_cast<int>(format) << " target " << static_cast<int>(target));
      Bitmap picture;
      ASSERT_TRUE(picture.Create(9, 3, format));
      if (picture.HasPalette()) {
        std::vector<PaletteEntry> pal(picture.Palette().size());
        for (size_t i = 0; i < pal.size(); ++i)
          pal[i] = {static_cast<uint8_t>(i * 40), static_cast<uint8_t>(255 - i * 9), static_cast<uint8_t>(i),
                    0};
        picture.SetPalette(pal);
      }
      for (int y = 0; y < 3; ++y)
        for (int i = 0; i < picture.Stride(); ++i)
          picture.ScanLine(y)[i] = static_cast<uint8_t>(i * 29 + y * 71);
      Bitmap screen = Target(11, 5, target);
      SoftwareCanvas(screen).CopyPiece(1, 2, picture, {0, 0, 9, 3});
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
          ASSERT_EQ(screen.PixelArgb(x + 1, y + 2), picture.PixelArgb(x, y) | 0xFF000000u) << x << "," << y;
      EXPECT_EQ(screen.PixelArgb(0, 0), kSentinel);
    }
  }
}

TEST(SoftwareCanvasTest, TextCellsFollowTheFontSize) {
  struct Case {
    int points;
    int height;
  } cases[] = {{9, 12}, {10, 13}, {11, 15}, {12, 16}, {36, 48}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    Bitmap target = Target(4, 4);
    SoftwareCanvas canvas(target);
    FontSpec font;
    font.sizePoints = c.points;
    canvas.SetFont(font);
    EXPECT_EQ(canvas.FontHeight(), c.height);
    int cell = std::max(1, c.height / 2);
    EXPECT_EQ(canvas.TextExtent(u"abc"), (Size{3 * cell, c.height}));
    EXPECT_EQ(canvas.TextExtent(u"画像"), (Size{2 * cell, c.height}));
    EXPECT_EQ(canvas.TextExtent(u"\U0001F600"), (Size{cell, c.height}));  // one surrogate pair, one cell
    EXPECT_EQ(canvas.TextExtent(u""), (Size{0, c.height}));
  }
}

TEST(SoftwareCanvasTest, TextDrawsGlyphsInTheFontColourOverAnOptionalBlackCell) {
  FontSpec font;
  font.sizePoints = 12;   // 16 pixels high, cells 8 wide
  font.color = 0x0000FF;  // red
  for (bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque" : "transparent");
    Bitmap target = Target(40, 20);
    SoftwareCanvas canvas(target);
    canvas.SetFont(font);
    canvas.WriteText(2, 1, u"A B", opaque);
    Size extent = canvas.TextExtent(u"A B");
    int red = 0, black = 0, untouched = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        uint32_t p = target.PixelArgb(x, y);
        bool inCell = Rect{2, 1, 2 + extent.width, 1 + extent.height}.Contains({x, y});
        if (!inCell) {
          ASSERT_EQ(p, kSentinel) << x << "," << y;
        }
        red += p == 0xFFFF0000u;
        black += p == 0xFF000000u;
        untouched += inCell && p == kSentinel;
      }
    EXPECT_GT(red, 0);
    EXPECT_TRUE(target.PixelArgb(2 + 8 + 4, 8) != 0xFFFF0000u);  // the space's cell has no glyph
    EXPECT_EQ(target.PixelArgb(2 + 4, 8), 0xFFFF0000u);          // the middle of the first cell does
    if (opaque) {
      EXPECT_EQ(untouched, 0);
      EXPECT_EQ(red + black, extent.width * extent.height);
    } else {
      EXPECT_EQ(black, 0);
      EXPECT_EQ(red + untouched, extent.width * extent.height);
    }
  }
}

TEST(SoftwareCanvasTest, BitmapCanvasMakerChoosesTheCanvas) {
  Bitmap b24, b32, b8;
  ASSERT_TRUE(b24.Create(2, 2, PixelFormat::Bits24));
  ASSERT_TRUE(b32.Create(2, 2, PixelFormat::Bits32));
  ASSERT_TRUE(b8.Create(2, 2, PixelFormat::Bits8));
  auto canvas = MakeBitmapCanvas(b24);
  ASSERT_NE(canvas, nullptr);
  canvas->FillRect({0, 0, 1, 1}, 0x0000FF);
  EXPECT_EQ(b24.PixelArgb(0, 0), 0xFFFF0000u);
  EXPECT_EQ(b24.PixelArgb(1, 1), 0xFF000000u);
  EXPECT_NE(MakeBitmapCanvas(b32), nullptr);
  EXPECT_EQ(MakeBitmapCanvas(b8), nullptr);  // no software drawing into palettes

  static Bitmap* seen = nullptr;
  SetBitmapCanvasMaker([](Bitmap& target) -> std::unique_ptr<Canvas> {
    seen = &target;
    return nullptr;
  });
  EXPECT_EQ(MakeBitmapCanvas(b32), nullptr);
  EXPECT_EQ(seen, &b32);
  SetBitmapCanvasMaker(nullptr);
  EXPECT_NE(MakeBitmapCanvas(b32), nullptr);
}

TEST(SoftwareCanvasTest, OpaqueDrawingKeepsA32BitTargetVisible) {
  Bitmap target;
  ASSERT_TRUE(target.Create(2, 1, PixelFormat::Bits32));
  target.SetAlphaMeaningful(true);
  SoftwareCanvas canvas(target);
  canvas.FillRect({0, 0, 1, 1}, 0x00FF00);
  EXPECT_EQ(target.PixelArgb(0, 0), 0xFF00FF00u);
  EXPECT_EQ(target.PixelArgb(1, 0), 0x00000000u);
}

}  // namespace
}  // namespace glimm

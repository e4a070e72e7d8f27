/*
 * Runs the same drawing calls through GdiCanvas on an off-screen surface and through
 * SoftwareCanvas on a 32-bit bitmap, then compares the two pixel by pixel. The parameterised suite
 * does this once with pictures in DIB sections and once with pictures in heap memory. Which store
 * a bitmap gets depends on hooks shared by the process, so they are installed before a test
 * creates its pictures and cleared after it. Further tests count live GDI objects, free a picture
 * on another thread, and read a surface back as a bitmap or a BMP file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

#include <cstdlib>
#include <functional>

#include "core/bmp_reader.h"
#include "core/bmp_writer.h"
#include "core/dib_store_win32.h"
#include "core/gdi_canvas_win32.h"
#include "core/offscreen_surface_win32.h"
#include "core/software_canvas.h"

namespace glimm {
namespace {

// The default picture of 23 x 17 is smaller than this target, so background stays visible around
// it and a pixel drawn in the wrong place shows up as a difference.
constexpr int kW = 40;
constexpr int kH = 30;

// Where the pictures keep their pixels: in DIB sections (as the program runs) or in ordinary
// memory (bitmaps made before InstallWin32Bitmaps, drawn through SetDIBitsToDevice).
enum class Store { DibSection, Heap };

class GdiCanvasTest : public testing::TestWithParam<Store> {
 protected:
  // The hooks have to be in place before the first Bitmap of the test; the heap run leaves them
  // unset.
  void SetUp() override {
    if (GetParam() == Store::DibSection) InstallWin32Bitmaps();
  }
  // Cleared after the heap run as well, where it changes nothing. Without this a DIB section run
  // would pass its store on to the tests that follow.
  void TearDown() override {
    SetPixelStoreFactory(nullptr);
    SetBitmapCanvasMaker(nullptr);
  }
};

// The pattern is fixed, so a failure repeats with the same pixels. Bytes wrap at 256: byte 5 of
// row 1 gets 265 + 29 + 7 = 301, stored as 45. The fourth byte of a 32-bit pixel is filled too,
// which the alpha test relies on.
Bitmap MakePicture(PixelFormat format, int w = 23, int h = 17) {
  Bitmap bmp;
  EXPECT_TRUE(bmp.Create(w, h, format));
  if (bmp.HasPalette()) {
    // The bitmap supplies the entry count, so one loop serves each palette depth. Entries hold
    // blue, green, red; blue wraps first at entry 7, where 259 becomes 3.
    std::vector<PaletteEntry> pal(bmp.Palette().size());
    for (size_t i = 0; i < pal.size(); ++i)
      pal[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i * 5),
                static_cast<uint8_t>(i * 11 + 3), 0};
    bmp.SetPalette(pal);
  }
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < bmp.Stride(); ++i) bmp.ScanLine(y)[i] = static_cast<uint8_t>(i * 53 + y * 29 + 7);
  return bmp;
}

// The same drawing on the GDI canvas (an off-screen surface) and on the software canvas.
struct Pair {
  OffscreenSurface surface{kW, kH};
  Bitmap soft;
  Pair() {
    EXPECT_TRUE(surface.Ok());
    EXPECT_TRUE(soft.Create(kW, kH, PixelFormat::Bits32));
  }
  // The callback runs twice, once for each canvas, so it must not change anything it captures.
  // Both targets start from the same background, because pixels the callback leaves alone are
  // compared too.
  void Draw(const std::function<void(Canvas&)>& draw) {
    {
      // The block ends the GDI canvas before the software pass starts and before a test reads the
      // surface.
      GdiCanvas gdi(surface.Dc());
      gdi.FillRect({0, 0, kW, kH}, 0x305070);
      draw(gdi);
    }
    SoftwareCanvas sw(soft);
    sw.FillRect({0, 0, kW, kH}, 0x305070);
    draw(sw);
  }
  // The top byte is masked off, so only red, green and blue are compared.
  uint32_t Gdi(int x, int y) const { return surface.PixelArgb(x, y) & 0xFFFFFF; }
  uint32_t Soft(int x, int y) const { return soft.PixelArgb(x, y) & 0xFFFFFF; }
};

// Returns the largest difference of the three 8-bit channels, not their sum: 0x102030 against
// 0x112E30 differs by 1, 14 and 0, which gives 14.
int ChannelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int s = 0; s < 24; s += 8)
    worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return worst;
}

// ASSERT_LE leaves this helper at the first pixel that differs too much, so a failure prints one
// position instead of up to 1200. The calling test itself goes on.
void ExpectAgree(const Pair& p, int tolerance) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_LE(ChannelDistance(p.Gdi(x, y), p.Soft(x, y)), tolerance)
          << "at " << x << "," << y << std::hex << " gdi " << p.Gdi(x, y) << " software " << p.Soft(x, y);
}

const PixelFormat kFormats[] = {PixelFormat::Bits1,  PixelFormat::Bits4,  PixelFormat::Bits8,
                                PixelFormat::Bits15, PixelFormat::Bits16, PixelFormat::Bits24,
                                PixelFormat::Bits32};

TEST_P(GdiCanvasTest, CopiesAgreeWithTheSoftwareCanvasForEveryFormat) {
  for (PixelFormat format : kFormats) {
    SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(format));
    Bitmap picture = MakePicture(format);
    Pair p;
    p.Draw([&](Canvas& c) {
      c.CopyPiece(3, 2, picture, {-4, -3, 10, 9});  // reaches outside the picture
      // The first piece ends at column 30 of a picture 23 wide, the second at row 40 of one 17
      // high; both canvases have to cut them alike.
      c.CopyPieces(3, 2, picture, {{12, 0, 30, 5}, {10, 9, 23, 40}});
      c.CopyPiece(30, 20, picture, {0, 0, 23, 17});  // partly beyond the target
      c.CopyPiece(-5, -4, picture, {0, 0, 6, 6});    // partly before it
    });
    // Zero tolerance also pins how 15 and 16-bit channels are widened to eight bits: a different
    // rounding in one canvas would fail here.
    ExpectAgree(p, 0);
  }
}

// Hundreds of cells in one call (effect 1's steps) are drawn band by band through clip regions:
// the same pixels as one copy per cell, also under a clip the DC already has, which stays.
TEST_P(GdiCanvasTest, ManyPiecesAgreeWithOneCopyEachAndKeepTheClip) {
  const Shape diamond{Shape::Kind::Polygon, {}, {{20, 0}, {40, 15}, {20, 30}, {0, 15}}};
  const ClipRegion clip{diamond, {}};
  Bitmap picture = MakePicture(PixelFormat::Bits32, kW - 3, kH - 2);
  std::vector<Rect> pieces;
  for (int i = 0; i < 400; ++i) {
    // 7919 leaves 47 modulo 64, which shares no factor with 64, so 64 values of i in a row visit
    // each cell once. For i = 9 the cell is 39 and the shift adds 2: the piece is {37, 20, 42,
    // 25}, wholly beyond the 37 columns of the picture.
    const int cell = (i * 7919) % 64;  // cells of 5 x 5 over and beyond the picture, some twice
    const int x = (cell % 8) * 5 + (i % 9 == 0 ? 2 : 0), y = (cell / 8) * 5;
    pieces.push_back({x, y, x + 5, y + 5});
  }
  // The cast gives both list elements one pointer type, which the range loop needs to deduce the
  // list.
  for (const ClipRegion* outer : {static_cast<const ClipRegion*>(nullptr), &clip}) {
    SCOPED_TRACE(outer ? "under a diamond clip" : "no clip");
    Pair p;
    p.Draw([&](Canvas& canvas) {
      canvas.SetClip(outer);
      canvas.CopyPieces(1, 1, picture, pieces);
      // The callback also runs on the software canvas, which has no DC to ask. GetClipRgn returns
      // 1 when the DC has a clip region and 0 when it has none, so this shows that CopyPieces put
      // the outer clip back.
      if (auto* gdi = dynamic_cast<GdiCanvas*>(&canvas)) {
        GdiObject<HRGN> probe(CreateRectRgn(0, 0, 1, 1));
        EXPECT_EQ(GetClipRgn(gdi->Dc(), probe.Get()), outer ? 1 : 0);
      }
      canvas.SetClip(nullptr);
    });
    ExpectAgree(p, 0);
  }
}

// The last cells of a reveal may be drawn as the whole picture where the rest already shows it.
TEST_P(GdiCanvasTest, LastPiecesGiveThePiecesPixelsWhereTheRestShowsThePicture) {
  Bitmap picture = MakePicture(PixelFormat::Bits24, kW - 4, kH - 4);
  const std::vector<Rect> rest{{0, 0, kW - 4, 10}, {0, 10, 15, kH - 4}, {20, 10, kW - 4, kH - 4}};
  // The rest leaves only the block from (15, 10) to (20, 26) open, and these three cells fill it
  // exactly.
  const std::vector<Rect> last{{15, 10, 20, 15}, {15, 15, 20, 20}, {15, 20, 20, kH - 4}};
  Pair p;
  p.Draw([&](Canvas& canvas) {
    // The rest has to be drawn first and at the same origin: CopyLastPieces may paint the whole
    // picture, which is correct only where the target already shows it.
    canvas.CopyPieces(2, 2, picture, rest);
    canvas.CopyLastPieces(2, 2, picture, last);
  });
  ExpectAgree(p, 0);
}

// Pixels next to an ellipse's boundary may differ: GDI rasterises ellipses by rules of its own.
bool NearBoundary(const Region& r, int x, int y) {
  // A pixel is near the boundary when one of its eight neighbours lies on the other side. The
  // lookups go one pixel past x and y, so the region has to be built with a margin.
  bool in = r.Contains(x, y);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (r.Contains(x + dx, y + dy) != in) return true;
  return false;
}

TEST_P(GdiCanvasTest, ClippedCopiesAgreeApartFromBoundaryPixels) {
  const Shape ellipse{Shape::Kind::Ellipse, {4, 3, 34, 27}, {}};
  const Shape inner{Shape::Kind::Ellipse, {12, 9, 26, 21}, {}};
  const Shape diamond{Shape::Kind::Polygon, {}, {{20, 0}, {40, 15}, {20, 30}, {0, 15}}};
  const Shape wedge{Shape::Kind::Polygon, {}, {{40, 5}, {22, 15}, {40, 25}}};
  // The edges cross, so alternate filling leaves the middle of the star outside the clip.
  const Shape star{Shape::Kind::Polygon, {}, {{20, 1}, {31, 29}, {2, 11}, {38, 11}, {9, 29}}};
  // Centred on (20, 15) with radii above 2000, so the whole target lies inside and no boundary
  // comes near it.
  const Shape huge{Shape::Kind::Ellipse, {-2000, -2000, 2040, 2030}, {}};
  // Beyond the coordinates GDI regions take: drawn through the rasterised region.
  const Shape vast{
      Shape::Kind::Polygon, {}, {{-1000000000, -1000000000}, {1000000000, -1000000000}, {20, 1000000000}}};
  // Over the 40 visible columns the two long edges stay almost level, near rows 5 and 25.
  const Shape farWedge{Shape::Kind::Polygon, {}, {{40, 5}, {-1000000000, 15}, {40, 25}}};
  struct Case {
    const char* name;
    // The second shape is cut out of the first: the ring shows what lies between the two ellipses.
    // Left empty, nothing is cut out.
    ClipRegion clip;
    bool exact;  // polygons, and shapes drawn through our own rasteriser: no boundary differences
  } cases[] = {
      {"ellipse", {ellipse, {}}, false},          {"ring", {ellipse, inner}, false},
      {"diamond", {diamond, {}}, true},           {"band", {diamond, wedge}, true},
      {"star, alternate fill", {star, {}}, true}, {"huge ellipse", {huge, {}}, false},
      {"vast triangle", {vast, {}}, true},        {"wedge with a far point", {farWedge, {}}, true},
      {"vast band", {vast, diamond}, true},
  };
  Bitmap picture = MakePicture(PixelFormat::Bits24, kW, kH);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pair p;
    p.Draw([&](Canvas& canvas) {
      canvas.SetClip(&c.clip);
      canvas.CopyPiece(0, 0, picture, {0, 0, kW, kH});
      canvas.SetClip(nullptr);
    });
    // One pixel wider than the target on each side, so that NearBoundary can ask for the
    // neighbours of edge pixels.
    Region region = Region::FromClip(c.clip, {-1, -1, kW + 1, kH + 1});
    int differing = 0, inside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        inside += region.Contains(x, y);
        if (p.Gdi(x, y) == p.Soft(x, y)) continue;
        ++differing;
        ASSERT_TRUE(NearBoundary(region, x, y)) << "at " << x << "," << y;
      }
    // An empty clip would make both canvases agree without drawing anything.
    EXPECT_GT(inside, 0);
    // Exact cases allow no differing pixel. For the others the limit follows the area: 1200 pixels
    // inside give 308, though the assertion above already confines differences to the boundary.
    EXPECT_LT(differing, c.exact ? 1 : inside / 4 + 8);
  }
}

// The two blends may round differently. A channel of 200 over 112 at alpha 37 comes to 124.77, so
// 124 and 125 are both accepted.
TEST_P(GdiCanvasTest, ConstantOpacityBlendsAgreeWithinOneStep) {
  for (PixelFormat format : {PixelFormat::Bits8, PixelFormat::Bits24, PixelFormat::Bits32}) {
    for (int alpha : {1, 37, 128, 200, 254, 255}) {
      SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(format) << " alpha " << alpha);
      Bitmap picture = MakePicture(format);
      Pair p;
      p.Draw([&](Canvas& c) { c.DrawBitmapBlended(5, 4, picture, alpha); });
      ExpectAgree(p, 1);
    }
  }
}

TEST_P(GdiCanvasTest, AlphaAndTransparentDrawsAgree) {
  Bitmap alphaPicture = MakePicture(PixelFormat::Bits32);
  // From here on the fourth byte of each pixel counts as its opacity; the pattern gives pixel (0,
  // 0) the value 166.
  alphaPicture.SetAlphaMeaningful(true);
  Bitmap keyed = MakePicture(PixelFormat::Bits24);
  // Make a block of the keyed picture the transparent colour.
  for (int y = 2; y < 9; ++y)
    for (int x = 3; x < 12; ++x) {
      uint8_t* px = keyed.ScanLine(y) + 3 * x;
      // Pixels are stored blue, green, red, which matches 0x112233 below, where red is the low
      // byte.
      px[0] = 0x11, px[1] = 0x22, px[2] = 0x33;
    }
  keyed.SetTransparent(true, 0x112233);
  Bitmap keyedPalette = MakePicture(PixelFormat::Bits8);
  keyedPalette.SetTransparent(true, 0x00FF03);  // palette entry 0: red 3, green 255, blue 0
  struct Case {
    const char* name;
    const Bitmap* picture;
    int opacity;  // < 0: DrawBitmap
    int tolerance;
  } cases[] = {
      {"straight alpha", &alphaPicture, -1, 2},
      {"straight alpha at constant opacity", &alphaPicture, 100, 2},
      {"transparent colour", &keyed, -1, 0},
      {"transparent colour at constant opacity", &keyed, 90, 1},
      {"palette picture with a transparent colour", &keyedPalette, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pair p;
    p.Draw([&](Canvas& canvas) {
      if (c.opacity < 0)
        canvas.DrawBitmap(6, 5, *c.picture);
      else
        canvas.DrawBitmapBlended(6, 5, *c.picture, c.opacity);
    });
    ExpectAgree(p, c.tolerance);
    if (c.picture == &keyed) {
      // Target pixel (11, 10) is picture pixel (5, 5), inside the block. The background was filled
      // as 0x305070 with red in the low byte, so PixelArgb reads it as 0x705030.
      EXPECT_EQ(p.Gdi(6 + 5, 5 + 5), 0x705030u);  // the keyed block shows the background
    }
  }
}

TEST_P(GdiCanvasTest, RemovingTheClipLeavesTheDcWithoutRegion) {
  OffscreenSurface surface(kW, kH);
  GdiCanvas canvas(surface.Dc());
  // GetClipRgn copies into a region that already exists, so one has to be made first.
  GdiObject<HRGN> probe(CreateRectRgn(0, 0, 0, 0));
  const ClipRegion clip{{Shape::Kind::Ellipse, {0, 0, 10, 10}, {}},
                        Shape{Shape::Kind::Ellipse, {2, 2, 8, 8}, {}}};
  canvas.SetClip(&clip);
  EXPECT_EQ(GetClipRgn(surface.Dc(), probe.Get()), 1);
  // (0, 5) lies in the ring at its left edge, (5, 5) in the hole cut by the inner ellipse.
  EXPECT_TRUE(PtInRegion(probe.Get(), 0, 5));
  EXPECT_FALSE(PtInRegion(probe.Get(), 5, 5));
  canvas.SetClip(nullptr);
  // 0 means that the DC has no clip region; an empty region would return 1 and hide later drawing.
  EXPECT_EQ(GetClipRgn(surface.Dc(), probe.Get()), 0);
}

TEST_P(GdiCanvasTest, PaletteOfThePictureReachesGdi) {
  Bitmap picture;
  ASSERT_TRUE(picture.Create(4, 1, PixelFormat::Bits8));
  std::vector<PaletteEntry> pal(256);
  pal[1] = {0x10, 0x20, 0x30, 0};
  pal[2] = {0xF0, 0x80, 0x01, 0};
  picture.SetPalette(pal);
  uint8_t* row = picture.ScanLine(0);
  row[0] = 1, row[1] = 2, row[2] = 1, row[3] = 0;
  OffscreenSurface surface(4, 1);
  GdiCanvas canvas(surface.Dc());
  canvas.RealizePalette(picture);
  canvas.CopyPiece(0, 0, picture, {0, 0, 4, 1});
  // The entry {0x10, 0x20, 0x30} is blue, green, red and so reads back as 0x302010.
  EXPECT_EQ(surface.PixelArgb(0, 0) & 0xFFFFFF, 0x302010u);
  EXPECT_EQ(surface.PixelArgb(1, 0) & 0xFFFFFF, 0x0180F0u);
  // A later change of the palette is seen too (SetDIBColorTable on the section).
  pal[1] = {0xAA, 0xBB, 0xCC, 0};
  picture.SetPalette(pal);
  canvas.CopyPiece(0, 0, picture, {0, 0, 4, 1});
  // Pixel 2 has index 1, the changed entry. RealizePalette is not called again, so the copy itself
  // has to pick up the new colours.
  EXPECT_EQ(surface.PixelArgb(2, 0) & 0xFFFFFF, 0xCCBBAAu);
}

TEST_P(GdiCanvasTest, LiveGdiObjectsReturnToTheStartAfterASeriesOfOperations) {
  const long start = LiveGdiObjectCount();
  {
    // The objects live in this block, so their destructors have run before the last count.
    OffscreenSurface surface(kW, kH);
    Bitmap picture = MakePicture(PixelFormat::Bits8);
    Bitmap other = MakePicture(PixelFormat::Bits24);
    GdiCanvas canvas(surface.Dc());
    for (int i = 0; i < 20; ++i) {
      const ClipRegion clip{{Shape::Kind::Ellipse, {0, 0, 10 + i, 10}, {}},
                            Shape{Shape::Kind::Polygon, {}, {{0, 0}, {5, 5}, {0, 9}}}};
      canvas.SetClip(&clip);
      canvas.FillRect({0, 0, 5, 5}, 0x123456);
      canvas.CopyPiece(0, 0, (i % 2) ? picture : other, {0, 0, 8, 8});
      canvas.SetClip(nullptr);
      canvas.DrawBitmapBlended(1, 1, other, 100);
      FontSpec font;
      // A new size in each round asks for 20 different fonts, so a font that is not released shows
      // in the count.
      font.sizePoints = 8 + i;
      font.bold = i % 2;
      canvas.SetFont(font);
      canvas.WriteText(0, 0, u"画像 abc", i % 2);
      canvas.RealizePalette(picture);
    }
    auto textCanvas = MakeBitmapCanvas(other);
    ASSERT_NE(textCanvas, nullptr);
    textCanvas->WriteText(0, 0, u"x", false);
    // Shows that the counter moves at all. With DIB sections the two pictures alone account for
    // two objects, so the canvases must add more.
    EXPECT_GT(LiveGdiObjectCount(), start + (GetParam() == Store::DibSection ? 2 : 0));
  }
  EXPECT_EQ(LiveGdiObjectCount(), start);
}

// Pictures are freed on the worker thread while the window's thread goes on drawing: a canvas
// holds no bitmap selected between its calls, so the free really deletes it, on any thread.
TEST(GdiCopySourceTest, APictureCopiedFromIsFreedOnAnotherThreadAndTheCanvasDrawsOn) {
  // This test does not use the fixture, so it installs the hooks and clears them at the end
  // itself.
  InstallWin32Bitmaps();
  OffscreenSurface surface(8, 8);
  GdiCanvas canvas(surface.Dc());
  auto picture = std::make_unique<Bitmap>(MakePicture(PixelFormat::Bits24, 8, 8));
  // The handle value is kept because it is needed after the picture is gone.
  HGDIOBJ handle = static_cast<HGDIOBJ>(picture->NativeHandle());
  ASSERT_NE(handle, nullptr);
  canvas.CopyPiece(0, 0, *picture, {0, 0, 8, 8});
  canvas.CopyPieces(0, 0, *picture, std::vector<Rect>(150, Rect{0, 0, 2, 2}));
  canvas.DrawBitmapBlended(0, 0, *picture, 100);
  // Joining first makes sure that the free has finished before the handle is checked.
  std::thread([&picture] { picture.reset(); }).join();
  EXPECT_EQ(GetObjectType(handle), 0u);  // really deleted, not kept while selected

  Bitmap white;
  ASSERT_TRUE(white.Create(8, 8, PixelFormat::Bits32));
  std::memset(white.Bits(), 0xFF, white.ByteSize());
  canvas.CopyPiece(0, 0, white, {0, 0, 8, 8});
  // GDI may batch drawing calls per thread; the flush completes them before the pixel is read.
  GdiFlush();
  EXPECT_EQ(GetPixel(surface.Dc(), 3, 3), RGB(255, 255, 255));
  SetPixelStoreFactory(nullptr);
  SetBitmapCanvasMaker(nullptr);
}

TEST_P(GdiCanvasTest, TextIntoAPictureUsesTheRealFontAndCanBeSeenAtOnce) {
  Bitmap picture;
  ASSERT_TRUE(picture.Create(60, 20, PixelFormat::Bits24));
  auto canvas = MakeBitmapCanvas(picture);
  ASSERT_NE(canvas, nullptr);
  FontSpec font;  // "ＭＳ ゴシック", 10 points, yellow
  canvas->SetFont(font);
  // GDI scales the points by the screen's DPI; the software stand-in (heap pictures) by 96.
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // MulDiv rounds to the nearest pixel: 10 points give 13 at 96 DPI and 20 at 144.
  EXPECT_EQ(canvas->FontHeight(), GetParam() == Store::DibSection ? MulDiv(10, dpi, 72) : 13);
  Size extent = canvas->TextExtent(u"画像");
  EXPECT_GT(extent.width, 0);
  EXPECT_GE(extent.height, 13);
  canvas->WriteText(1, 1, u"画像", false);
  int yellow = 0;
  // Read without a flush, as the text must be in the picture as soon as WriteText returns. Only
  // pure yellow counts, not smoothed edge pixels.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) yellow += picture.PixelArgb(x, y) == 0xFFFFFF00u;
  EXPECT_GT(yellow, 5);
}

TEST(GdiFontTest, JapaneseNamesAreRecognised) {
  struct Case {
    const char16_t* name;
    bool japanese;
  } cases[] = {{u"ＭＳ ゴシック", true}, {u"ＭＳ Ｐゴシック", true}, {u"メイリオ", true}, {u"游明朝", true},
               {u"Arial", false},        {u"Segoe UI", false},       {u"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsJapaneseFontName(c.name), c.japanese) << StringToUtf8(c.name);
}

TEST(OffscreenSurfaceTest, PixelsReadBackAsABitmap) {
  OffscreenSurface surface(5, 3);
  ASSERT_TRUE(surface.Ok());
  GdiCanvas canvas(surface.Dc());
  // Right and bottom are exclusive, so this fills (1, 1) and (2, 1). 0x0000FF is red here and
  // reads back as 0xFF0000.
  canvas.FillRect({1, 1, 3, 2}, 0x0000FF);
  Bitmap copy = surface.ToBitmap();
  ASSERT_EQ(copy.Width(), 5);
  ASSERT_EQ(copy.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(copy.PixelArgb(x, y) & 0xFFFFFF, (x >= 1 && x < 3 && y == 1) ? 0xFF0000u : 0u)
          << x << "," << y;
  EXPECT_FALSE(OffscreenSurface(0, 5).Ok());
  // At four bytes a pixel this would take 40 billion bytes; the surface has to report failure.
  EXPECT_FALSE(OffscreenSurface(100000, 100000).Ok());
}

TEST(OffscreenSurfaceTest, RenderedFrameIsWrittenToAFileWithAJapaneseName) {
  OffscreenSurface surface(6, 4);
  ASSERT_TRUE(surface.Ok());
  {
    GdiCanvas canvas(surface.Dc());
    canvas.FillRect({0, 0, 3, 4}, 0x00FF00);
  }
  wchar_t folder[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  String path = reinterpret_cast<const char16_t*>(folder) + String(u"描画テスト.bmp");
  ASSERT_TRUE(WriteBmpFile(path, surface.ToBitmap()));
  // Opened by its wide name through Win32, so a name that was garbled while writing would not be
  // found.
  HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  std::vector<uint8_t> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  // Deleted before the bytes are decoded, so a decoding failure leaves no file behind.
  DeleteFileW(reinterpret_cast<const wchar_t*>(path.c_str()));
  Bitmap back;
  ASSERT_TRUE(ReadBmpBytes(bytes, back));
  // Column 2 is the last one filled and column 3 the first left black.
  EXPECT_EQ(back.PixelArgb(2, 3) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(back.PixelArgb(3, 0) & 0xFFFFFF, 0u);
}

INSTANTIATE_TEST_SUITE_P(Stores, GdiCanvasTest, testing::Values(Store::DibSection, Store::Heap),
                         [](const testing::TestParamInfo<Store>& info) {
                           // The name becomes part of the test name, which may hold only letters,
                           // digits and underscores.
                           return info.param == Store::DibSection ? "DibSection" : "Heap";
                         });

}  // namespace
}  // namespace glimm

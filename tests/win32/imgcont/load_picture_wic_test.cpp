/*
 * Loads small pictures through ImgContainer and compares the resulting Bitmap, and what
 * LastPicture reports, with values worked out by hand. The picture files are built in memory, some
 * by WIC's encoders and some byte by byte, then written to a temporary folder, because the loader
 * takes a path and judges by its extension. The fixture needs COM running before it encodes
 * anything, and after each test it checks that no COM reference is left. LastPicture describes the
 * file and Bitmap the pixels in memory, so their bit depths may differ.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "core/com_ptr_win32.h"
#include "core/thread_stop.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "unit/imgcont/byte_builders.h"
#include "wic_fixtures.h"

namespace glimm {
namespace {

using test::Bytes;

// Top-down 24-bit rows of a width x height picture: red at the top-left, the rest a gradient.
Bytes BgrPixels(int width, int height, UINT& stride) {
  // Rounds the row up to a multiple of four bytes: 8 pixels need 24 and stay at 24, while 3 pixels
  // would need 9 and get 12. The caller receives the stride because the encoder must be given the
  // same one.
  stride = static_cast<UINT>((width * 3 + 3) & ~3);
  Bytes pixels(stride * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[y * stride + x * 3];
      // Bytes run B, G, R. Blue grows with x and green with y, so a swapped or flipped picture
      // shows; at 8 x 6 the largest values are 140 and 100, which fit a byte.
      p[0] = static_cast<uint8_t>(x * 20);
      p[1] = static_cast<uint8_t>(y * 20);
      p[2] = 128;
    }
  pixels[0] = 0;
  pixels[1] = 0;
  pixels[2] = 255;
  return pixels;
}

class WicLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_.Initialized());
    // Taken before the encoding below, so a reference leaked by the helpers counts against the
    // test as well. TearDown compares after the test body's containers and bitmaps are gone, while
    // the fixture itself still exists.
    baseline_ = LiveComObjectCount();
    UINT stride = 0;
    Bytes bgr = BgrPixels(8, 6, stride);
    jpeg_ = test::WicEncode(GUID_ContainerFormatJpeg, GUID_WICPixelFormat24bppBGR, 8, 6, stride, bgr);
    tiff_ = test::WicEncode(GUID_ContainerFormatTiff, GUID_WICPixelFormat24bppBGR, 8, 6, stride, bgr);
    ASSERT_FALSE(jpeg_.empty());
    ASSERT_FALSE(tiff_.empty());
    Bytes grey(8 * 6, 0x80);
    greyJpeg_ = test::WicEncode(GUID_ContainerFormatJpeg, GUID_WICPixelFormat8bppGray, 8, 6, 8, grey);
    ASSERT_FALSE(greyJpeg_.empty());
    // PNG rows are R, G, B without padding: red, green, blue, then a row of dark grey. The BMP
    // below stores B, G, R and pads each 6-byte row to 8, hence the two zeros after every second
    // pixel.
    png_ = test::PngFile(3, 2, 8, 2, {Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255}, Bytes(9, 0x40)});
    bmp_ = test::BmpFile(2, 2, 24, {}, Bytes{0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0});
  }
  void TearDown() override { EXPECT_EQ(LiveComObjectCount(), baseline_) << "COM references left behind"; }

  ComSession com_;
  long baseline_ = 0;
  test::TempFolder folder_;
  Bytes jpeg_, tiff_, greyJpeg_, png_, bmp_;
};

// One file name with the content behind it, which need not match. A 0 in bitCount or bitsPerPixel
// of a case that loads means the depth is left to WIC; for a case that fails, the numbers are not
// used.
struct ExtensionCase {
  const char* name;
  const Bytes* content;
  bool loads;
  int width, height, bitCount, bitsPerPixel;
};

TEST_F(WicLoadTest, ExtensionDecidesTheLoader) {
  // The same JPEG bytes are refused under .png, .gif and .bmp but load under .ico, an unknown
  // extension or none, so only some extensions insist on their own content.
  const ExtensionCase cases[] = {
      {"photo.jpeg", &jpeg_, true, 8, 6, 24, 24},   {"photo.JPG", &jpeg_, true, 8, 6, 24, 24},
      {"photo.Jpe", &jpeg_, true, 8, 6, 24, 24},    {"scan.jp2", &jpeg_, true, 8, 6, 24, 24},
      {"scan.jp2", &png_, false, 0, 0, 0, 0},  // the JPEG loader has no WIC fallback
      {"jpeg.png", &jpeg_, false, 0, 0, 0, 0},      {"jpeg.gif", &jpeg_, false, 0, 0, 0, 0},
      {"jpeg.bmp", &jpeg_, false, 0, 0, 0, 0},      {"jpeg.ico", &jpeg_, true, 8, 6, 24, 24},
      {"jpeg.unknown", &jpeg_, true, 8, 6, 24, 24}, {"jpeg_without_extension", &jpeg_, true, 8, 6, 24, 24},
      {"png.tga", &png_, true, 3, 2, 0, 0},         {"picture.tiff", &tiff_, true, 8, 6, 0, 0},
      {"picture.TIF", &tiff_, true, 8, 6, 0, 0},    {"bitmap.dib", &bmp_, true, 2, 2, 24, 24},
      {"bitmap.wmf", &bmp_, false, 0, 0, 0, 0},     {"bitmap.EMF", &bmp_, false, 0, 0, 0, 0},
      {"grey.jpg", &greyJpeg_, true, 8, 6, 24, 24},
  };
  ImgContainer container;
  for (const ExtensionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed load must leave the last successful report alone, which is why one container serves
    // all cases. When bitmap.wmf fails, for example, LastPicture must still say 2 x 2 at 24 bits,
    // from bitmap.dib just before.
    const PictureInfo before = container.LastPicture();
    Bitmap target;
    ASSERT_EQ(container.LoadPicture(folder_.Write(c.name, *c.content), target), c.loads);
    if (!c.loads) {
      EXPECT_EQ(container.LastPicture().Width, before.Width);
      EXPECT_EQ(container.LastPicture().Height, before.Height);
      EXPECT_EQ(container.LastPicture().BitCount, before.BitCount);
      continue;
    }
    EXPECT_EQ(target.Width(), c.width);
    EXPECT_EQ(target.Height(), c.height);
    EXPECT_EQ(container.LastPicture().Width, c.width);
    EXPECT_EQ(container.LastPicture().Height, c.height);
    // 0: as WIC renders it; the bit count then is the bitmap's own.
    int bpp = c.bitsPerPixel ? c.bitsPerPixel : ImgContainer::BitsPerPixel(target);
    EXPECT_EQ(ImgContainer::BitsPerPixel(target), bpp);
    // Where the table has 0, this is the check that counts: the reported depth must equal that of
    // the bitmap WIC produced.
    EXPECT_EQ(container.LastPicture().BitCount, c.bitCount ? c.bitCount : bpp);
  }
}

// The worker is asked to end while it decodes: every decoder stops reading the file, so the load
// fails instead of running to the end of a picture that nobody will show.
TEST_F(WicLoadTest, ADecodeOnAThreadAskedToEndFails) {
  for (const char* name : {"photo.jpg", "picture.tif", "picture.png"}) {
    SCOPED_TRACE(name);
    const Bytes& content = std::string(name).find(".jpg") != std::string::npos   ? jpeg_
                           : std::string(name).find(".tif") != std::string::npos ? tiff_
                                                                                 : png_;
    const String path = folder_.Write(name, content);
    // The pass without a stop shows that the file itself loads, so the failure in the second pass
    // can only come from the flag.
    for (bool stop : {false, true}) {
      // Declared before the scope, so that the flag outlives the scope that is given it.
      std::atomic<bool> flag{stop};
      ThreadStopScope scope(flag);
      ImgContainer container;
      Bitmap target;
      EXPECT_EQ(container.LoadPicture(path, target), !stop) << (stop ? "asked to end" : "not asked");
    }
  }
}

TEST_F(WicLoadTest, DecodedColoursArriveTopRowFirst) {
  ImgContainer container;
  Bitmap bmp, png, jpeg;
  ASSERT_TRUE(container.LoadPicture(folder_.Write("a.bmp", bmp_), bmp));
  // The BMP's first file row is the bottom one: red, green; the top row is blue, black.
  EXPECT_EQ(bmp.PixelArgb(0, 0), 0xFF0000FFu);
  EXPECT_EQ(bmp.PixelArgb(1, 0), 0xFF000000u);
  EXPECT_EQ(bmp.PixelArgb(0, 1), 0xFFFF0000u);
  EXPECT_EQ(bmp.PixelArgb(1, 1), 0xFF00FF00u);
  ASSERT_TRUE(container.LoadPicture(folder_.Write("a.png", png_), png));
  EXPECT_EQ(png.PixelArgb(0, 0), 0xFFFF0000u);
  EXPECT_EQ(png.PixelArgb(2, 0), 0xFF0000FFu);
  EXPECT_EQ(png.PixelArgb(0, 1), 0xFF404040u);
  ASSERT_TRUE(container.LoadPicture(folder_.Write("a.jpg", jpeg_), jpeg));
  // Lossy, and the one red pixel's colour is shared with its neighbours (the decoders' upsampling
  // of the colour differs), but the top row has no green and the bottom row much.
  uint32_t topLeft = jpeg.PixelArgb(0, 0), bottomLeft = jpeg.PixelArgb(0, 5);
  // The limits come from BgrPixels. Red is 255 at the corner and 128 elsewhere, so more than 140
  // means the red pixel was seen; green is 0 in the top row and 5 * 20 = 100 in the bottom one, on
  // either side of 40 and 70.
  EXPECT_GT((topLeft >> 16) & 0xFF, 140u) << std::hex << topLeft;
  EXPECT_LT(topLeft & 0xFF, 100u) << std::hex << topLeft;
  EXPECT_LT((topLeft >> 8) & 0xFF, 40u) << std::hex << topLeft;
  EXPECT_GT((bottomLeft >> 8) & 0xFF, 70u) << std::hex << bottomLeft;
}

// The rows hold packed samples without the filter byte's meaning for the test: two pixels take 12
// bytes as 16-bit RGB, but a single byte at 4 bits or less. format is what the bitmap becomes,
// bitCount what the file stores.
struct PngCase {
  const char* name;
  int bitDepth, colorType;
  std::vector<Bytes> rows;
  std::vector<std::pair<std::string, Bytes>> chunks;
  PixelFormat format;
  bool alpha;
  int bitCount;
};

// The reported bit count is the file's depth times its channels, whatever the bitmap uses: 16-bit
// RGB gives 3 * 16 = 48 though it loads as 24 bits, and grey with alpha gives 2 * 8 = 16 though it
// loads as 32.
TEST_F(WicLoadTest, PngPixelFormatAndBitCountPerVariant) {
  const Bytes plte4 = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  Bytes plte256;
  for (int i = 0; i < 256; ++i) plte256.insert(plte256.end(), {uint8_t(i), uint8_t(255 - i), 7});
  // In the last case tRNS makes index 0 opaque and gives index 1 an alpha of 100. Such a partial
  // alpha does not fit a single transparent colour, so the picture leaves its palette for 32 bits,
  // yet still reports 8.
  const PngCase cases[] = {
      {"RGB 8", 8, 2, {Bytes(6, 9), Bytes(6, 9)}, {}, PixelFormat::Bits24, false, 24},
      {"RGB 16", 16, 2, {Bytes(12, 9), Bytes(12, 9)}, {}, PixelFormat::Bits24, false, 48},
      {"grey 8", 8, 0, {Bytes(2, 9), Bytes(2, 9)}, {}, PixelFormat::Bits24, false, 8},
      {"grey 16", 16, 0, {Bytes(4, 9), Bytes(4, 9)}, {}, PixelFormat::Bits24, false, 16},
      {"RGBA 8", 8, 6, {Bytes(8, 9), Bytes(8, 128)}, {}, PixelFormat::Bits32, true, 32},
      {"grey+alpha 8", 8, 4, {Bytes(4, 9), Bytes(4, 128)}, {}, PixelFormat::Bits32, true, 16},
      {"palette 8", 8, 3, {Bytes{0, 255}, Bytes{1, 2}}, {{"PLTE", plte256}}, PixelFormat::Bits8, false, 8},
      {"palette 4", 4, 3, {Bytes{0x12}, Bytes{0x30}}, {{"PLTE", plte4}}, PixelFormat::Bits4, false, 4},
      {"palette 2", 2, 3, {Bytes{0x1B}, Bytes{0xE4}}, {{"PLTE", plte4}}, PixelFormat::Bits4, false, 2},
      {"palette 1", 1, 3, {Bytes{0x40}, Bytes{0x80}}, {{"PLTE", plte4}}, PixelFormat::Bits1, false, 1},
      {"grey 1", 1, 0, {Bytes{0x40}, Bytes{0x80}}, {}, PixelFormat::Bits1, false, 1},
      {"grey 4", 4, 0, {Bytes{0x0F}, Bytes{0xF0}}, {}, PixelFormat::Bits4, false, 4},
      {"palette 8, graded tRNS",
       8,
       3,
       {Bytes{0, 1}, Bytes{1, 0}},
       {{"PLTE", plte256}, {"tRNS", Bytes{255, 100}}},
       PixelFormat::Bits32,
       true,
       8},
  };
  ImgContainer container;
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap target;
    String path =
        folder_.Write("variant.png", test::PngFile(2, 2, c.bitDepth, c.colorType, c.rows, c.chunks));
    ASSERT_TRUE(container.LoadPicture(path, target));
    EXPECT_EQ(target.Format(), c.format);
    EXPECT_EQ(target.AlphaMeaningful(), c.alpha);
    EXPECT_EQ(container.LastPicture().BitCount, c.bitCount);
    EXPECT_EQ(container.LastPicture().Width, 2);
  }
}

TEST_F(WicLoadTest, SixteenBitSamplesKeepTheirHighBytes) {
  struct Case {
    const char* name;
    int colorType;
    Bytes row;
    uint32_t argb;
    bool alpha;
  };
  // PNG stores the high byte first, so C0 01 must become C0. The low bytes are small and all
  // different, which makes a loader that picks the wrong half easy to spot. With alpha 7F the red
  // stays C0: the colours are not multiplied by alpha, which would give about 60.
  const Case cases[] = {
      {"RGB 16", 2, Bytes{0xC0, 0x01, 0x80, 0x02, 0x40, 0x03}, 0xFFC08040, false},
      {"RGBA 16", 6, Bytes{0xC0, 0x01, 0x80, 0x02, 0x40, 0x03, 0x7F, 0x04}, 0x7FC08040, true},
      {"grey 16", 0, Bytes{0x90, 0x05}, 0xFF909090, false},
  };
  ImgContainer container;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap target;
    ASSERT_TRUE(container.LoadPicture(
        folder_.Write("deep.png", test::PngFile(1, 1, 16, c.colorType, {c.row})), target));
    EXPECT_EQ(target.AlphaMeaningful(), c.alpha);
    EXPECT_EQ(target.PixelArgb(0, 0), c.argb);
  }
}

// Grey and RGB pictures with one transparent sample value (a tRNS chunk): the format converter
// takes these on and then refuses the copy under Wine; they still load as 24 bits with the
// transparent colour, as the same pictures without the chunk do.
TEST_F(WicLoadTest, GreyAndDeepRgbWithTransparentSampleLoadAs24Bits) {
  struct Case {
    const char* name;
    int bitDepth, colorType;
    Bytes row;  // one row of two pixels
    Bytes trns;
    uint32_t firstArgb;
    // The byte order is the reverse of firstArgb's: the samples 1, 2, 3 for R, G, B are written
    // 0x030201 here, while 10, 20, 30 are written 0xFF102030 there.
    uint32_t transparentColor;  // 0x00BBGGRR
  };
  // A tRNS sample takes two bytes at either depth. For 8-bit pictures the value is in the second
  // byte, for 16-bit ones the first byte is the one that survives the reduction to 24 bits.
  const Case cases[] = {
      {"grey 8", 8, 0, Bytes{0x30, 0x90}, Bytes{0, 0x90}, 0xFF303030, 0x909090},
      {"grey 16", 16, 0, Bytes{0x30, 0x01, 0x90, 0x02}, Bytes{0x90, 0x02}, 0xFF303030, 0x909090},
      {"RGB 8", 8, 2, Bytes{0x10, 0x20, 0x30, 1, 2, 3}, Bytes{0, 1, 0, 2, 0, 3}, 0xFF102030, 0x030201},
      {"RGB 16", 16, 2, Bytes{0x10, 0, 0x20, 0, 0x30, 0, 1, 0, 2, 0, 3, 0}, Bytes{1, 0, 2, 0, 3, 0},
       0xFF102030, 0x030201},
  };
  ImgContainer container;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap target;
    const String path = folder_.Write(
        "trns.png", test::PngFile(2, 2, c.bitDepth, c.colorType, {c.row, c.row}, {{"tRNS", c.trns}}));
    ASSERT_TRUE(container.LoadPicture(path, target));
    EXPECT_EQ(target.Format(), PixelFormat::Bits24);
    // Both rows are the same, so reading the second one also shows that the copy went past the
    // first row.
    EXPECT_EQ(target.PixelArgb(0, 1), c.firstArgb);
    EXPECT_TRUE(target.Transparent());
    EXPECT_EQ(target.TransparentColor(), c.transparentColor);
    EXPECT_EQ(container.LastPicture().BitCount, c.bitDepth * (c.colorType == 2 ? 3 : 1));
  }
}

TEST_F(WicLoadTest, PalettedPngKeepsIndicesAndColours) {
  const Bytes plte4 = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  ImgContainer container;
  Bitmap target;
  // 2-bit indices 0,1,2,3 / 3,2,1,0 widened to four bits.
  String path =
      folder_.Write("p2.png", test::PngFile(4, 2, 2, 3, {Bytes{0x1B}, Bytes{0xE4}}, {{"PLTE", plte4}}));
  ASSERT_TRUE(container.LoadPicture(path, target));
  ASSERT_EQ(target.Format(), PixelFormat::Bits4);
  // 0x1B is 00 01 10 11 in bits, the indices 0 to 3 from the left, and 0xE4 is the reverse. The
  // palette is black, red, green, blue, so a wrong bit order would mirror the row.
  const uint32_t expected[2][4] = {{0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                                   {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF000000}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target.PixelArgb(x, y), expected[y][x]) << x << "," << y;
}

TEST_F(WicLoadTest, AnimatedGifGivesFirstFrameAndDeepestTable) {
  // The second frame lies at x = 1 and covers 2 x 2 pixels, all of index 2.
  std::vector<test::GifFrame> frames = {
      {0, 0, 4, 2, 0, {1, 0, 0, 1, 0, 1, 1, 0}},
      {1, 0, 2, 2, 8, {2, 2, 2, 2}},
  };
  ImgContainer container;
  Bitmap target;
  ASSERT_TRUE(container.LoadPicture(folder_.Write("anim.gif", test::GifFile(4, 2, 2, frames)), target));
  EXPECT_EQ(container.LastPicture().Width, 4);
  EXPECT_EQ(container.LastPicture().Height, 2);
  EXPECT_EQ(container.LastPicture().BitCount, 8);
  EXPECT_EQ(target.Width(), 4);
  EXPECT_EQ(target.PixelArgb(0, 0), 0xFFFF0000u);  // index 1 of the global table is red
  EXPECT_EQ(target.PixelArgb(1, 0), 0xFF000000u);
  // This pixel and the one above it lie under the second frame; their first-frame colours show
  // that it was not drawn over the first.
  EXPECT_EQ(target.PixelArgb(1, 1), 0xFFFF0000u);

  // Without the second frame and its 8-bit table the same picture reports 2, so the 8 above came
  // from a frame that is never shown.
  Bitmap single;
  ASSERT_TRUE(container.LoadPicture(folder_.Write("one.gif", test::GifFile(4, 2, 2, {frames[0]})), single));
  EXPECT_EQ(container.LastPicture().BitCount, 2);
}

TEST_F(WicLoadTest, BitmapFilesKeepDepthAndPalette) {
  struct Case {
    const char* name;
    Bytes file;
    PixelFormat format;
    int bits;
  };
  // Rows run from the bottom up and are padded to four bytes. In the paletted files the top row is
  // index 1, then index 0: 0x10 at 4 bits, 0x80 at 1 bit. The 5-5-5 file stores 16 bits a pixel
  // but must report 15, which tells it from 5-6-5 with its explicit masks.
  const Case cases[] = {
      {"8-bit", test::BmpFile(2, 2, 8, {0xFF0000, 0x00FF00}, Bytes{0, 1, 0, 0, 1, 0, 0, 0}),
       PixelFormat::Bits8, 8},
      {"4-bit", test::BmpFile(2, 2, 4, {0xFF0000, 0x00FF00}, Bytes{0x01, 0, 0, 0, 0x10, 0, 0, 0}),
       PixelFormat::Bits4, 4},
      {"1-bit", test::BmpFile(2, 2, 1, {0, 0xFFFFFF}, Bytes{0x40, 0, 0, 0, 0x80, 0, 0, 0}),
       PixelFormat::Bits1, 1},
      {"5-5-5", test::BmpFile(2, 1, 16, {}, Bytes{0x00, 0x7C, 0x1F, 0x00}), PixelFormat::Bits15, 15},
      {"5-6-5", test::BmpFile(2, 1, 16, {}, Bytes{0x00, 0xF8, 0xE0, 0x07}, 3, {0xF800, 0x07E0, 0x001F}),
       PixelFormat::Bits16, 16},
      {"32-bit", test::BmpFile(1, 1, 32, {}, Bytes{1, 2, 3, 0}), PixelFormat::Bits32, 32},
      // Run-length coded rows, bottom row first: two of index 0; then index 1, index 0.
      {"RLE8", test::BmpFile(2, 2, 8, {0xFF0000, 0x00FF00}, Bytes{2, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1}, 1),
       PixelFormat::Bits8, 8},
      {"RLE4", test::BmpFile(2, 2, 4, {0xFF0000, 0x00FF00}, Bytes{2, 0x00, 0, 0, 2, 0x10, 0, 0, 0, 1}, 2),
       PixelFormat::Bits4, 4},
  };
  ImgContainer container;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap target;
    ASSERT_TRUE(container.LoadPicture(folder_.Write("depth.bmp", c.file), target));
    EXPECT_EQ(target.Format(), c.format);
    EXPECT_EQ(container.LastPicture().BitCount, c.bits);
    // Only paletted files have their colours checked; the others are compared by format and depth.
    // Index 1 at the top left is white in the 1-bit palette and green in the rest.
    if (c.bits <= 8) {
      EXPECT_EQ(target.PixelArgb(0, 0), 0xFF000000u | (c.bits == 1 ? 0xFFFFFFu : 0x00FF00u));
    }
    // The 1-bit file is left out because its index 0 is black, not red. The pixel at (1, 1) is not
    // compared, since it is index 1 in the plain files but index 0 in the run-length coded ones.
    if (c.bits == 8 || c.bits == 4) {
      EXPECT_EQ(target.PixelArgb(1, 0), 0xFFFF0000u);
      EXPECT_EQ(target.PixelArgb(0, 1), 0xFFFF0000u);
    }
  }
}

}  // namespace
}  // namespace glimm

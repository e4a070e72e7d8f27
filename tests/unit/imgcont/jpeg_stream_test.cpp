// The JPEG decoder taking its file's bytes from a reader, a piece at a time, and reducing a picture
// shown smaller to its exact size as the rows come. Every file is encoded at test time.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "byte_builders.h"
#include "core/area_reduce.h"
#include "core/thread_stop.h"
#include "imgcont/exif_orientation.h"
#include "imgcont/jpeg_decode.h"
#include "support/jpeg_encode.h"
#include "support/tick_gate_wait.h"

namespace glimm {
namespace {

using test::Bytes;
using test::EncodeJpeg;
using test::JpegKind;
using test::JpegRecipe;

// Hard edges and gradients: a reduction that takes a wrong row or column shows at once.
JpegRecipe Checks(int width, int height, JpegKind kind = JpegKind::Rgb) {
  JpegRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.kind = kind;
  recipe.pixel = [](int x, int y, uint8_t* s) {
    const bool light = ((x / 5) + (y / 3)) % 2 == 0;
    s[0] = static_cast<uint8_t>(light ? 230 : x * 2);
    s[1] = static_cast<uint8_t>(light ? 200 - y : 40);
    s[2] = static_cast<uint8_t>((x * 3 + y) & 0xFF);
    s[3] = static_cast<uint8_t>(y);
  };
  return recipe;
}

// A reader over bytes in memory that gives at most `piece` bytes a call, and fails once `failAt`
// bytes have been given.
JpegByteReader PiecesOf(const Bytes& file, size_t piece, size_t failAt = SIZE_MAX) {
  auto at = std::make_shared<size_t>(0);
  return [&file, piece, failAt, at](uint8_t* buffer, size_t size, String* why) -> std::optional<size_t> {
    if (*at >= failAt) {
      *why = u"the stick was pulled out";
      return std::nullopt;
    }
    const size_t count = std::min({size, piece, file.size() - *at, failAt - *at});
    std::copy_n(file.begin() + static_cast<long>(*at), count, buffer);
    *at += count;
    return count;
  };
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.Format() != b.Format()) return false;
  const size_t bytes = static_cast<size_t>(a.Width()) * (a.Format() == PixelFormat::Bits24 ? 3 : 4);
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.ScanLine(y), a.ScanLine(y) + bytes, b.ScanLine(y))) return false;
  return true;
}

TEST(JpegStreamTest, SameAsFromMemoryWhateverPiecesTheFileComesIn) {
  JpegRecipe progressive = Checks(97, 61);
  progressive.progressive = true;
  // An Exif block and a comment larger than the decoder's buffer: libjpeg skips the comment across
  // several pieces, and the header handed over still holds the orientation.
  const Bytes comment(300 * 1024, 'c');
  const Bytes withBigSegments = test::InsertAfterSoi(EncodeJpeg(Checks(40, 30)), [&] {
    Bytes segments = test::ExifSegment(test::TiffStructure(false, test::CameraIfd(6)));
    for (size_t at = 0; at < comment.size(); at += 65000) {
      const Bytes part(comment.begin() + static_cast<long>(at),
                       comment.begin() + static_cast<long>(std::min(comment.size(), at + 65000)));
      const Bytes segment = test::JpegSegment(0xFE, part);
      segments.insert(segments.end(), segment.begin(), segment.end());
    }
    return segments;
  }());
  struct File {
    const char* name;
    Bytes bytes;
    int orientation;
  };
  const File files[] = {
      {"baseline", EncodeJpeg(Checks(97, 61)), 0},
      {"progressive", EncodeJpeg(progressive), 0},
      {"grey", EncodeJpeg(Checks(33, 17, JpegKind::Grey)), 0},
      {"Adobe CMYK", EncodeJpeg(Checks(24, 16, JpegKind::CmykAdobe)), 0},
      {"Exif and a 300 KB comment", withBigSegments, 6},
  };
  for (const File& file : files) {
    Bitmap fromMemory;
    JpegDecodeResult memoryResult;
    String why;
    ASSERT_TRUE(DecodeJpeg(file.bytes, {}, fromMemory, memoryResult, &why)) << file.name;
    for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}, file.bytes.size()}) {
      SCOPED_TRACE(std::string(file.name) + " in pieces of " + std::to_string(piece));
      int orientation = -1;
      JpegDecodeOptions options;
      options.onHeader = [&](ByteView head) { orientation = ReadJpegOrientation(head); };
      Bitmap streamed;
      JpegDecodeResult result;
      ASSERT_TRUE(DecodeJpeg(PiecesOf(file.bytes, piece), options, streamed, result, &why))
          << StringToUtf8(why);
      EXPECT_EQ(orientation, file.orientation);
      EXPECT_EQ(result.stored, memoryResult.stored);
      EXPECT_EQ(result.cmyk, memoryResult.cmyk);
      EXPECT_EQ(result.grey, memoryResult.grey);
      EXPECT_TRUE(SamePixels(streamed, fromMemory));
    }
  }
}

// A file that cannot be read to its end (a share or a stick gone in the middle) fails with the
// read's reason, wherever the read stops, and leaves no picture.
TEST(JpegStreamTest, AReadErrorFailsTheDecodeWithItsReason) {
  const Bytes file = EncodeJpeg(Checks(120, 90));
  struct Case {
    size_t failAt;
    bool shown;  // reduced as it decodes
    const char* failure;
  };
  const Case cases[] = {
      {0, false, "read header: read file: the stick was pulled out"},
      {30, false, "read header: read file: the stick was pulled out"},
      {file.size() / 2, false, "decode: read file: the stick was pulled out"},
      {file.size() / 2, true, "decode: read file: the stick was pulled out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.failAt) + (c.shown ? " shown smaller" : ""));
    JpegDecodeOptions options;
    if (c.shown) {
      options.atLeast = [](Size) { return Size{50, 40}; };
      options.reduceToAtLeast = true;
    }
    Bitmap picture;
    JpegDecodeResult result;
    String why;
    EXPECT_FALSE(DecodeJpeg(PiecesOf(file, 512, c.failAt), options, picture, result, &why));
    EXPECT_EQ(StringToUtf8(why), c.failure);
    EXPECT_TRUE(picture.Empty());
  }
}

// Reducing the rows as they come gives exactly what decoding the whole scaled picture and then
// reducing it gives, for ratios near one, large ratios (many rows for one target row), one row or
// column, and pictures taller than the ring of rows the decoder keeps.
TEST(JpegReduceTest, ReducedAsItDecodesIsTheScaledDecodeThenReduced) {
  struct Case {
    JpegRecipe recipe;
    Size shown;
    int eighths;
  };
  const Case cases[] = {
      {Checks(203, 150), {150, 100}, 6},
      {Checks(203, 150), {5, 3}, 1},
      {Checks(203, 150), {203, 1}, 8},
      {Checks(203, 150), {1, 150}, 8},
      {Checks(60, 700), {13, 290}, 4},
      {Checks(60, 700), {59, 699}, 8},
      {Checks(77, 300, JpegKind::Grey), {40, 110}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.recipe.width) + "x" + std::to_string(c.recipe.height) + " to " +
                 std::to_string(c.shown.width) + "x" + std::to_string(c.shown.height));
    const Bytes file = EncodeJpeg(c.recipe);
    JpegDecodeOptions scaled;
    scaled.atLeast = [&](Size) { return c.shown; };
    scaled.eighths = c.eighths;
    Bitmap decoded;
    JpegDecodeResult scaledResult;
    String why;
    ASSERT_TRUE(DecodeJpeg(file, scaled, decoded, scaledResult, &why)) << StringToUtf8(why);
    EXPECT_EQ(scaledResult.scaleEighths, c.eighths);
    Bitmap expected;
    ASSERT_TRUE(expected.Create(c.shown.width, c.shown.height, PixelFormat::Bits32));
    ASSERT_TRUE(ReduceByAreaAverage(decoded, expected));

    JpegDecodeOptions reduced = scaled;
    reduced.reduceToAtLeast = true;
    Bitmap picture;
    JpegDecodeResult result;
    ASSERT_TRUE(DecodeJpeg(PiecesOf(file, 1000), reduced, picture, result, &why)) << StringToUtf8(why);
    EXPECT_EQ(result.scaleEighths, c.eighths);
    EXPECT_EQ(result.stored, (Size{c.recipe.width, c.recipe.height}));
    EXPECT_TRUE(SamePixels(picture, expected));
  }
}

// Only pictures that are left larger than the shown size are reduced: one decoded at exactly the
// shown size, and a CMYK one (whose inks the colour conversion still needs), stay as decoded.
TEST(JpegReduceTest, ExactScalesAndCmykStayAsDecoded) {
  struct Case {
    JpegRecipe recipe;
    Size shown;
    int eighths;
    Size pixels;
    PixelFormat format;
  };
  const Case cases[] = {
      {Checks(200, 160), {25, 20}, 1, {25, 20}, PixelFormat::Bits24},
      {Checks(200, 160), {200, 160}, 0, {200, 160}, PixelFormat::Bits24},
      {Checks(200, 160, JpegKind::Cmyk), {24, 19}, 1, {25, 20}, PixelFormat::Bits32},
      {Checks(200, 160, JpegKind::Cmyk), {24, 19}, 0, {200, 160}, PixelFormat::Bits32},
  };
  for (const Case& c : cases) {
    JpegDecodeOptions options;
    options.atLeast = [&](Size) { return c.shown; };
    options.eighths = c.eighths;
    options.reduceToAtLeast = true;
    Bitmap picture;
    JpegDecodeResult result;
    String why;
    ASSERT_TRUE(DecodeJpeg(EncodeJpeg(c.recipe), options, picture, result, &why)) << StringToUtf8(why);
    EXPECT_EQ(picture.Width(), c.pixels.width);
    EXPECT_EQ(picture.Height(), c.pixels.height);
    EXPECT_EQ(picture.Format(), c.format);
  }
}

// A worker asked to end while it reduces a picture gives up with that reason and holds nothing.
TEST(JpegReduceTest, GivesUpWhenItsThreadIsAskedToEndHalfWay) {
  const Bytes file = EncodeJpeg(Checks(160, 600));
  std::atomic<bool> stop{false};
  ThreadStopScope scope(stop);
  const JpegByteReader pieces = PiecesOf(file, 256);
  size_t given = 0;
  const JpegByteReader stopsHalfWay = [&](uint8_t* buffer, size_t size, String* why) {
    const std::optional<size_t> got = pieces(buffer, size, why);
    if (got) given += *got;
    if (given > file.size() / 2) stop = true;
    return got;
  };
  JpegDecodeOptions options;
  options.atLeast = [](Size) { return Size{70, 250}; };
  options.reduceToAtLeast = true;
  Bitmap picture;
  JpegDecodeResult result;
  String why;
  EXPECT_FALSE(DecodeJpeg(stopsHalfWay, options, picture, result, &why));
  EXPECT_NE(StringToUtf8(why).find("asked to end"), std::string::npos) << StringToUtf8(why);
  EXPECT_TRUE(picture.Empty());
}

// The reads, the decode and the reduction give way to the show's ticks, as the worker's other long
// passes do.
TEST(JpegReduceTest, WaitsWhileTheShowDrawsAWholePicture) {
  const Bytes file = EncodeJpeg(Checks(300, 200));
  JpegDecodeOptions options;
  options.atLeast = [](Size) { return Size{70, 50}; };
  options.reduceToAtLeast = true;
  Bitmap picture;
  JpegDecodeResult result;
  String why;
  EXPECT_TRUE(test::WaitsWhileAWholePictureIsDrawn([&] {
    EXPECT_TRUE(DecodeJpeg(PiecesOf(file, 4096), options, picture, result, &why)) << StringToUtf8(why);
  }));
  EXPECT_EQ(picture.Width(), 70);
}

}  // namespace
}  // namespace glimm

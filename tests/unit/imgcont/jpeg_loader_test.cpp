// The JPEG loader on libjpeg-turbo: what each kind of file gives, the scales a shown size chooses,
// and what damaged files give. Every file is encoded at test time (support/jpeg_encode.h).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>

#include "byte_builders.h"
#include "core/thread_stop.h"
#include "imgcont/img_container.h"
#include "imgcont/jpeg_decode.h"
#include "support/jpeg_encode.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

using test::Bytes;
using test::EncodeJpeg;
using test::JpegKind;
using test::JpegRecipe;

// Every pixel gets the same samples, so a test can check any point away from an edge against known
// numbers. The callback captures by value because it runs after this function has returned. The
// fourth sample is black in the CMYK cases.
JpegRecipe Uniform(int width, int height, JpegKind kind, uint8_t a, uint8_t b, uint8_t c, uint8_t d = 0) {
  JpegRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.kind = kind;
  recipe.pixel = [=](int, int, uint8_t* s) {
    s[0] = a;
    s[1] = b;
    s[2] = c;
    s[3] = d;
  };
  return recipe;
}

// Offset of the first segment with that marker before the scan data (walking the segments), or
// nothing.
std::optional<size_t> FindSegment(const Bytes& jpeg, uint8_t marker) {
  // The walk starts behind the two bytes of the start marker, which has no length field.
  size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    if (jpeg[at + 1] == marker) return at;
    // Behind the start-of-scan header comes entropy-coded data without segment lengths, so the
    // walk cannot go on past it.
    if (jpeg[at + 1] == 0xDA) return std::nullopt;
    // The length is big-endian and counts its own two bytes but not the marker's two. A segment at
    // 2 with length bytes 00 10 therefore ends at 2 + 2 + 16 = 20.
    at += 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
  }
  return std::nullopt;
}

// The file with its frame header's precision, height and width replaced.
Bytes WithFrame(Bytes jpeg, int precision, int width, int height) {
  // 0xC0 marks a baseline frame header and 0xC2 a progressive one. Other frame types are not
  // looked for.
  auto sof = FindSegment(jpeg, 0xC0);
  if (!sof) sof = FindSegment(jpeg, 0xC2);
  // ASSERT cannot be used in a function that returns a value, so a missing header is recorded as a
  // failure and the file goes back unchanged.
  EXPECT_TRUE(sof.has_value());
  if (!sof) return jpeg;
  // Behind the marker and length come one byte of precision, then height before width, each
  // big-endian. A width of 30000 is 0x7530, so bytes 7 and 8 become 75 30. The scan data still
  // belongs to the old size.
  jpeg[*sof + 4] = static_cast<uint8_t>(precision);
  jpeg[*sof + 5] = static_cast<uint8_t>(height >> 8);
  jpeg[*sof + 6] = static_cast<uint8_t>(height);
  jpeg[*sof + 7] = static_cast<uint8_t>(width >> 8);
  jpeg[*sof + 8] = static_cast<uint8_t>(width);
  return jpeg;
}

// The size must not exceed the file's, since the end iterator is not checked.
Bytes Cut(const Bytes& jpeg, size_t size) {
  return Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(size));
}

// Offset of the first byte of scan data.
size_t ScanData(const Bytes& jpeg) {
  const std::optional<size_t> sos = [&]() -> std::optional<size_t> {
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
      if (jpeg[at + 1] == 0xDA) return at;
      at += 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    }
    return std::nullopt;
  }();
  EXPECT_TRUE(sos.has_value());
  // The start-of-scan segment has a header of its own, so the data begins 2 + length bytes after
  // its marker. Without such a segment the result is the file's size, which keeps it a valid
  // offset for Cut.
  return sos ? *sos + 2 + (size_t{jpeg[*sos + 2]} << 8 | jpeg[*sos + 3]) : jpeg.size();
}

// A photo-like picture: smooth gradients, so that damage in the middle of its data is in the middle
// of real Huffman codes.
JpegRecipe Gradient(int width, int height) {
  JpegRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  // The casts wrap at 256: the first sample is 255 at x = 85 and 2 at x = 86, so wider pictures
  // also contain a few hard edges.
  recipe.pixel = [](int x, int y, uint8_t* s) {
    s[0] = static_cast<uint8_t>(x * 3);
    s[1] = static_cast<uint8_t>(y * 5);
    s[2] = static_cast<uint8_t>((x + y) * 2);
  };
  return recipe;
}

TEST(JpegScaleTest, SmallestEighthThatCoversTheShownSize) {
  struct Case {
    Size stored, atLeast;
    int eighths;
  };
  const Case cases[] = {
      {{800, 600}, {0, 0}, 8},
      {{800, 600}, {100, 75}, 1},
      {{800, 600}, {101, 75}, 2},
      {{800, 600}, {100, 76}, 2},
      {{800, 600}, {300, 1}, 3},
      {{800, 600}, {400, 300}, 4},
      {{800, 600}, {401, 300}, 5},
      {{800, 600}, {799, 599}, 8},
      {{800, 600}, {900, 700}, 8},
      // libjpeg rounds each side up: 801 / 8 gives 101, 601 / 8 gives 76.
      {{801, 601}, {101, 76}, 1},
      {{801, 601}, {102, 76}, 2},
      {{6000, 4000}, {1620, 1080}, 3},
      {{6000, 4000}, {3240, 2160}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored.width) + "x" + std::to_string(c.stored.height) + " for " +
                 std::to_string(c.atLeast.width) + "x" + std::to_string(c.atLeast.height));
    const int eighths = JpegSmallestCoveringScale(c.stored, c.atLeast);
    EXPECT_EQ(eighths, c.eighths);
    EXPECT_GE(JpegScaledSide(c.stored.width, eighths), std::min(c.atLeast.width, c.stored.width));
    EXPECT_GE(JpegScaledSide(c.stored.height, eighths), std::min(c.atLeast.height, c.stored.height));
  }
}

// A shrunk picture is decoded whole and reduced from its full size (what the reduction needs to
// keep a detailed photo's look; jpeg_shrink_quality_test.cpp holds the measure). Only a picture
// too large for the size guard at full size is decoded at the largest scale that fits it.
TEST(JpegScaleTest, FullSizeUnlessOnlyASmallerScaleFitsTheSizeGuard) {
  struct Case {
    Size stored, atLeast;
    int eighths;
  };
  const Case cases[] = {
      {{800, 600}, {0, 0}, 8},
      {{800, 600}, {100, 75}, 8},
      {{6000, 4000}, {1620, 1080}, 8},
      {{8660, 5774}, {1024, 683}, 8},
      // 600 megapixels (2.4 GB at 32 bits) is more than the guard's 2 GiB; 7/8 is 459 megapixels.
      {{30000, 20000}, {1920, 1280}, 7},
      // 1600 megapixels: 4/8 is the largest that fits, though 1/8 would cover the shown size.
      {{40000, 40000}, {1000, 1000}, 4},
      // No scale fits: the smallest covering one, which the guard then refuses.
      {{60000, 60000}, {30000, 30000}, 4},
  };
  static_assert(sizeof(void*) >= 8, "the cases are the 64-bit build's guard");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored.width) + "x" + std::to_string(c.stored.height) + " for " +
                 std::to_string(c.atLeast.width) + "x" + std::to_string(c.atLeast.height));
    EXPECT_EQ(JpegScaleFor(c.stored, c.atLeast), c.eighths);
  }
}

TEST(JpegDecodeTest, DecodesAtTheScaleAskedFor) {
  const Bytes jpeg = EncodeJpeg(Gradient(203, 150));
  struct Case {
    Size atLeast;
    int asked, eighths, width, height;
  };
  const Case cases[] = {
      {{0, 0}, 0, 8, 203, 150}, {{26, 19}, 0, 8, 203, 150},   {{0, 0}, 1, 1, 26, 19},
      {{27, 19}, 2, 2, 51, 38}, {{150, 100}, 6, 6, 153, 113}, {{203, 150}, 8, 8, 203, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.atLeast.width) + "x" + std::to_string(c.atLeast.height) + " at " +
                 std::to_string(c.asked));
    JpegDecodeOptions options;
    options.eighths = c.asked;
    Size askedFor;
    options.atLeast = [&](Size stored) {
      askedFor = stored;
      return c.atLeast;
    };
    Bitmap picture;
    JpegDecodeResult result;
    String why;
    ASSERT_TRUE(DecodeJpeg(jpeg, options, picture, result, &why)) << StringToUtf8(why);
    EXPECT_EQ(askedFor, (Size{203, 150}));
    EXPECT_EQ(result.stored, (Size{203, 150}));
    EXPECT_EQ(result.scaleEighths, c.eighths);
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), c.height);
    EXPECT_EQ(picture.Format(), PixelFormat::Bits24);
  }
}

// Both ways of storing must end in the same bytes, where 0 means no ink. The decoder leaves the
// four inks unconverted; turning them into RGB is left to its caller.
TEST(JpegDecodeTest, CmykArrivesAsInkWhetherStoredPlainOrInverted) {
  // Cyan ink at 200, magenta 30, yellow 0, black 90.
  for (JpegKind kind : {JpegKind::Cmyk, JpegKind::CmykAdobe}) {
    SCOPED_TRACE(kind == JpegKind::Cmyk ? "plain" : "Adobe");
    Bitmap picture;
    JpegDecodeResult result;
    String why;
    ASSERT_TRUE(DecodeJpeg(EncodeJpeg(Uniform(24, 16, kind, 200, 30, 0, 90)), {}, picture, result, &why))
        << StringToUtf8(why);
    EXPECT_TRUE(result.cmyk);
    ASSERT_EQ(picture.Format(), PixelFormat::Bits32);
    // Four bytes a pixel, in the order cyan, magenta, yellow, black. The tolerance of 2 below
    // allows for lossy compression.
    const uint8_t* px = picture.ScanLine(7) + 5 * 4;
    EXPECT_NEAR(px[0], 200, 2);
    EXPECT_NEAR(px[1], 30, 2);
    EXPECT_NEAR(px[2], 0, 2);
    EXPECT_NEAR(px[3], 90, 2);
  }
}

TEST(JpegDecodeTest, GivesUpWhenItsThreadIsAskedToEnd) {
  // The flag is set before the decode starts, so the first check of it must end the work. It is
  // declared before the scope and so outlives it.
  std::atomic<bool> stop{true};
  ThreadStopScope scope(stop);
  Bitmap picture;
  JpegDecodeResult result;
  String why;
  EXPECT_FALSE(DecodeJpeg(EncodeJpeg(Gradient(64, 200)), {}, picture, result, &why));
  EXPECT_EQ(StringToUtf8(why).find("asked to end") != std::string::npos, true) << StringToUtf8(why);
  EXPECT_TRUE(picture.Empty());
}

TEST(JpegDecodeTest, SizeGuardAppliesToTheSizeDecoded) {
  // A header that claims 30000 x 20000: too large at full size (2.4 GB at 32 bits), not at 7/8
  // (where the missing picture data fails the decode instead).
  const Bytes claimsHuge = WithFrame(EncodeJpeg(Gradient(16, 16)), 8, 30000, 20000);
  Bitmap picture;
  JpegDecodeResult result;
  String full, eighth;
  EXPECT_FALSE(DecodeJpeg(claimsHuge, {}, picture, result, &full));
  EXPECT_EQ(StringToUtf8(full), "picture larger than the program can hold");
  JpegDecodeOptions shrunk;
  shrunk.atLeast = [](Size) { return Size{3750, 2500}; };
  shrunk.reduceToAtLeast = true;
  EXPECT_FALSE(DecodeJpeg(claimsHuge, shrunk, picture, result, &eighth));
  EXPECT_EQ(result.scaleEighths, 7);
  EXPECT_EQ(StringToUtf8(eighth).rfind("decode: ", 0), 0u) << StringToUtf8(eighth);
}

// LoadPicture takes a path, so these tests write their encoded bytes to a folder first. GoogleTest
// builds a new fixture, and with it a new folder object, for each test.
class JpegLoadTest : public testing::Test {
 protected:
  String Write(const std::string& name, const Bytes& bytes) { return folder_.Write(name, bytes); }
  test::TempFolder folder_;
};

TEST_F(JpegLoadTest, EveryKindArrivesAs24BitsWithTheFilesSize) {
  struct Case {
    const char* name;
    JpegRecipe recipe;
    uint32_t rgb;  // the colour expected at the centre, 0xRRGGBB
  };
  JpegRecipe progressive = Uniform(40, 24, JpegKind::Rgb, 200, 40, 90);
  progressive.progressive = true;
  JpegRecipe arithmetic = Uniform(40, 24, JpegKind::Rgb, 200, 40, 90);
  arithmetic.arithmetic = true;
  // The names vary the extension as well as the coding: .jpg, .JPEG, .jpe and .jp2 must all reach
  // the JPEG loader when they hold JPEG data. 0xC8285A is 200, 40, 90 in hexadecimal.
  const Case cases[] = {
      {"rgb.jpg", Uniform(40, 24, JpegKind::Rgb, 200, 40, 90), 0xC8285A},
      {"grey.JPEG", Uniform(40, 24, JpegKind::Grey, 77, 0, 0), 0x4D4D4D},
      // Magenta and yellow ink: red through the plain ink formula (no CMYK profile here).
      {"cmyk.jpe", Uniform(40, 24, JpegKind::Cmyk, 0, 255, 255, 0), 0xFF0000},
      {"adobe.jpg", Uniform(40, 24, JpegKind::CmykAdobe, 0, 255, 255, 0), 0xFF0000},
      {"progressive.jpg", progressive, 0xC8285A},
      {"arithmetic.jp2", arithmetic, 0xC8285A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new container for each case, so that neither LastPicture nor a held slot can come from the
    // case before.
    ImgContainer container;
    Bitmap picture;
    ASSERT_TRUE(container.LoadPicture(Write(c.name, EncodeJpeg(c.recipe)), picture))
        << StringToUtf8(container.LastLoadFailure());
    EXPECT_EQ(picture.Format(), PixelFormat::Bits24);
    EXPECT_EQ(container.LastPicture().Width, 40);
    EXPECT_EQ(container.LastPicture().Height, 24);
    EXPECT_EQ(container.LastPicture().BitCount, 24);
    const uint32_t argb = picture.PixelArgb(20, 12);
    EXPECT_NEAR(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>(c.rgb >> 16), 3);
    EXPECT_NEAR(static_cast<int>((argb >> 8) & 0xFF), static_cast<int>((c.rgb >> 8) & 0xFF), 3);
    EXPECT_NEAR(static_cast<int>(argb & 0xFF), static_cast<int>(c.rgb & 0xFF), 3);
    EXPECT_FALSE(container.DecoderSlotHeld(LoaderKind::Jpeg));
  }
}

TEST_F(JpegLoadTest, GreyPixelsAreEqualInBlueGreenAndRed) {
  JpegRecipe recipe = Gradient(32, 32);
  recipe.kind = JpegKind::Grey;
  ImgContainer container;
  Bitmap picture;
  ASSERT_TRUE(container.LoadPicture(Write("grey.jpg", EncodeJpeg(recipe)), picture));
  for (int y = 0; y < 32; y += 5)
    for (int x = 0; x < 32; x += 3) {
      // ASSERT rather than EXPECT, so one wrong pixel ends the test instead of reporting hundreds.
      const uint8_t* px = picture.ScanLine(y) + x * 3;
      ASSERT_EQ(px[0], px[1]);
      ASSERT_EQ(px[1], px[2]);
    }
}

// Stored 64 x 32, left half red, right half blue, recorded as turned a quarter clockwise
// (orientation 6): upright 32 x 64, red above blue.
TEST_F(JpegLoadTest, ShownSizeOfATurnedPhotoIsTakenUpright) {
  JpegRecipe recipe;
  recipe.width = 64;
  recipe.height = 32;
  // A quarter turn clockwise brings the left edge to the top, so the red half must end up above
  // the blue one. A turn the wrong way would swap them.
  recipe.pixel = [](int x, int, uint8_t* s) {
    s[0] = x < 32 ? 255 : 0;
    s[1] = 0;
    s[2] = x < 32 ? 0 : 255;
  };
  const Bytes turned = test::InsertAfterSoi(
      EncodeJpeg(recipe), test::ExifSegment(test::TiffStructure(false, test::CameraIfd(6))));
  const String path = Write("turned.jpg", turned);
  struct Case {
    std::optional<Size> shown;
    Size pixels;
  };
  // 8 x 16 upright needs 16 x 8 stored: a quarter. 9 x 16 needs 16 x 9 stored: decoded at 3/8
  // (24 x 12) and reduced to exactly 16 x 9 as the rows come, then turned. Nothing shown smaller:
  // full size.
  const Case cases[] = {{Size{8, 16}, {8, 16}}, {Size{9, 16}, {9, 16}}, {std::nullopt, {32, 64}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown ? std::to_string(c.shown->width) : "full");
    ImgContainer container;
    Bitmap picture;
    Size askedFor, full;
    // The rule is asked with the upright size, not the stored one, and its answer is upright too.
    // The loader has to swap the sides before it chooses a decoding scale.
    const ShownSizeRule rule = [&](Size upright) {
      askedFor = upright;
      return c.shown;
    };
    ASSERT_TRUE(container.LoadPictureShown(path, picture, *SrgbDisplay(), rule, &full));
    EXPECT_EQ(askedFor, (Size{32, 64}));
    // Both the reported full size and LastPicture describe the whole upright photo, however few
    // pixels were decoded.
    EXPECT_EQ(full, (Size{32, 64}));
    EXPECT_EQ(container.LastPicture().Width, 32);
    EXPECT_EQ(container.LastPicture().Height, 64);
    EXPECT_EQ(picture.Width(), c.pixels.width);
    EXPECT_EQ(picture.Height(), c.pixels.height);
    // An eighth from the top and from the bottom, well away from the border in the middle where
    // reduction and compression mix the colours. At 16 rows these are rows 2 and 14.
    const uint32_t top = picture.PixelArgb(c.pixels.width / 2, c.pixels.height / 8);
    const uint32_t bottom = picture.PixelArgb(c.pixels.width / 2, c.pixels.height * 7 / 8);
    EXPECT_GT((top >> 16) & 0xFF, 200u);
    EXPECT_LT(top & 0xFF, 60u);
    EXPECT_GT(bottom & 0xFF, 200u);
    EXPECT_LT((bottom >> 16) & 0xFF, 60u);
  }
}

// Damaged and unusual files: each case records what it gives. A failure names the step and
// libjpeg's message, keeps LastPicture and holds the loader's slot until the next JPEG load.
TEST_F(JpegLoadTest, DamagedFilesTable) {
  const Bytes good = EncodeJpeg(Gradient(96, 64));
  JpegRecipe progressiveSpec = Gradient(96, 64);
  progressiveSpec.progressive = true;
  const Bytes progressive = EncodeJpeg(progressiveSpec);
  const size_t data = ScanData(good);
  Bytes badHuffman = good;
  // All one bits: no Huffman table has a code of sixteen ones.
  for (size_t i = data + 40; i < data + 200 && i + 1 < good.size() - 2; i += 2) {
    badHuffman[i] = 0xFF;
    badHuffman[i + 1] = 0x00;
  }
  Bytes extraneous = good;
  const size_t dqt = FindSegment(good, 0xDB).value_or(2);
  // None of the inserted bytes is 0xFF, so none can be taken for the start of a marker.
  extraneous.insert(extraneous.begin() + static_cast<long>(dqt), {0x12, 0x34, 0x56});
  const Bytes png = test::PngFile(4, 4, 8, 2, {});

  struct Case {
    const char* name;
    Bytes bytes;
    bool loads;
    const char* failure;  // the start of LastLoadFailure
  };
  // libjpeg itself only warns about a premature end of data or a bad Huffman code, and the loader
  // turns these into failures. Stray bytes between segments and a missing end marker cost no
  // pixels and still load. 65000 is within libjpeg's own limit of 65500, so that header is read
  // and the program's size guard refuses it.
  const Case cases[] = {
      {"empty", {}, false, "empty file"},
      {"start marker only", Cut(good, 2), false, "read header: "},
      {"cut in the header", Cut(good, 60), false, "read header: "},
      {"cut at the start of the picture data", Cut(good, data + 4), false,
       "decode: Corrupt JPEG data: premature end of data segment"},
      {"cut in the middle of the picture data", Cut(good, (data + good.size()) / 2), false,
       "decode: Corrupt JPEG data: premature end of data segment"},
      {"progressive, cut in its scans", Cut(progressive, progressive.size() / 2), false, "decode: "},
      {"end marker missing", Cut(good, good.size() - 2), true, ""},
      {"bad Huffman data", badHuffman, false, "decode: Corrupt JPEG data: bad Huffman code"},
      {"extraneous bytes before a marker", extraneous, true, ""},
      {"zero height", WithFrame(good, 8, 96, 0), false, "read header: Empty JPEG image"},
      {"zero width", WithFrame(good, 8, 0, 64), false, "read header: Empty JPEG image"},
      {"header claims 65000 x 65000", WithFrame(good, 8, 65000, 65000), false,
       "picture larger than the program can hold"},
      {"12-bit samples", WithFrame(good, 12, 96, 64), false,
       "read header: Unsupported JPEG data precision 12"},
      {"a PNG named .jpg", png, false, "read header: Not a JPEG file"},
  };
  // One container serves all the cases on purpose: each load must work although the failure before
  // it left the slot held.
  ImgContainer container;
  Bitmap first;
  ASSERT_TRUE(container.LoadPicture(Write("first.jpg", EncodeJpeg(Gradient(8, 8))), first));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, since the cases that load change LastPicture from 8 x 8 to 96 x
    // 64.
    const PictureInfo before = container.LastPicture();
    Bitmap picture;
    const bool loaded = container.LoadPicture(Write("case.jpg", c.bytes), picture);
    EXPECT_EQ(loaded, c.loads) << StringToUtf8(container.LastLoadFailure());
    EXPECT_EQ(container.DecoderSlotHeld(LoaderKind::Jpeg), !loaded);
    if (loaded) {
      EXPECT_EQ(picture.Width(), 96);
      EXPECT_EQ(container.LastPicture().Height, 64);
      continue;
    }
    EXPECT_EQ(StringToUtf8(container.LastLoadFailure()).rfind(c.failure, 0), 0u)
        << StringToUtf8(container.LastLoadFailure());
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(container.LastPicture().Width, before.Width);
    EXPECT_EQ(container.LastPicture().Height, before.Height);
  }
}

}  // namespace
}  // namespace glimm

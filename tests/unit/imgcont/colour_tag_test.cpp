/*
 * Checks how the colour statements in JPEG, PNG and WebP files become a FileColourTag. The tests
 * put together small files with the byte builders, change one thing at a time and look at the
 * kind, the profile bytes and the problem text that come back. In several tests the same bytes
 * also go through ReadFileColourTag, which has to agree with the reader for that format. An
 * embedded profile ranks above an Exif mark, and a PNG's sRGB chunk above gAMA and cHRM. A damaged
 * statement is dropped and leaves the next one in force.
 */
#include "imgcont/colour_tag.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "byte_builders.h"
#include "imgcont/profile_builder.h"

namespace glimm {
namespace {

using test::Bytes;
using Kind = FileColourTag::Kind;

// A JFIF header says nothing on colour; it stands among the other segments as one the reader has
// to step over.
const Bytes kJfif = test::JpegSegment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});

// The Adobe RGB profile in three pieces of unequal size.
std::vector<Bytes> ProfilePieces() {
  // The pieces are 100 bytes, 250 bytes and the remainder, so joining them in a wrong order gives
  // different bytes. The profile has to be at least 350 bytes long for these iterators to be
  // valid.
  const Bytes& p = AdobeRgbProfileBytes();
  const auto a = p.begin() + 100, b = p.begin() + 350;
  return {Bytes(p.begin(), a), Bytes(a, b), Bytes(b, p.end())};
}

// Exif with ColorSpace and an interoperability index as given (0: no such entry).
Bytes ExifColour(bool bigEndian, uint32_t colorSpace, uint32_t interopIndex) {
  // The directories are numbered by their place in the call below: 0 is IFD0, 1 the Exif
  // directory, 2 the interoperability directory. TiffDirectories turns each TiffDirectoryRef into
  // the real offset.
  std::vector<test::IfdEntry> exifIfd = {{0x9000, 7, 4, 0x30323331}};  // ExifVersion, UNDEFINED
  if (colorSpace) exifIfd.push_back({0xA001, 3, 1, colorSpace});
  exifIfd.push_back({0xA005, 4, 1, test::TiffDirectoryRef(2)});
  std::vector<test::IfdEntry> interop;
  if (interopIndex) interop.push_back({0x0001, 2, 4, interopIndex});
  interop.push_back({0x0002, 7, 4, 0x30313030});  // InteroperabilityVersion
  return test::TiffDirectories(
      bigEndian, {{{271, 2, 6, 0}, {0x8769, 4, 1, test::TiffDirectoryRef(1)}}, exifIfd, interop});
}

// The characters "R03" and "R98", each with its closing NUL, high byte first. R03 stands for Adobe
// RGB and R98 for sRGB.
constexpr uint32_t kR03 = 0x52303300, kR98 = 0x52393800;

TEST(ColourTagTest, JpegProfileChunksJoinInSequenceOrder) {
  const std::vector<Bytes> pieces = ProfilePieces();
  // This Exif block carries a complete Adobe RGB mark, yet the second case expects Kind::Profile:
  // the profile ranks higher even with its chunks scattered around the block.
  const Bytes exif = test::ExifSegment(ExifColour(false, 0xFFFF, kR03));
  const struct {
    const char* name;
    Bytes jpeg;
  } cases[] = {
      {"in order", test::JpegHead({kJfif, test::IccSegment(1, 3, pieces[0]),
                                   test::IccSegment(2, 3, pieces[1]), test::IccSegment(3, 3, pieces[2])})},
      {"out of order, other segments between",
       test::JpegHead({test::IccSegment(3, 3, pieces[2]), kJfif, test::IccSegment(1, 3, pieces[0]), exif,
                       test::JpegSegment(0xDB, Bytes(65, 0)), test::IccSegment(2, 3, pieces[1])})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileColourTag tag = ReadJpegColourTag(c.jpeg);
    EXPECT_EQ(tag.kind, Kind::Profile);
    EXPECT_EQ(tag.profile, AdobeRgbProfileBytes());
    EXPECT_EQ(tag.problem, u"");
    EXPECT_EQ(ReadFileColourTag(c.jpeg).profile, AdobeRgbProfileBytes());
  }
  // One chunk holding it all.
  EXPECT_EQ(ReadJpegColourTag(test::JpegHead({test::IccSegment(1, 1, SrgbProfileBytes())})).profile,
            SrgbProfileBytes());
}

TEST(ColourTagTest, BrokenChunkSetsGiveNoProfileAndSayWhy) {
  const std::vector<Bytes> p = ProfilePieces();
  // The sequence number and count go into the segment as given, while the piece picks the actual
  // bytes, so a wrong numbering can be combined with sound data. In "joined bytes not a profile"
  // the numbering is complete, but the 250 bytes of the middle piece are absent and the result is
  // shorter than the profile's header says.
  auto icc = [&](int seq, int count, int piece) { return test::IccSegment(seq, count, p[piece]); };
  const struct {
    const char* name;
    std::vector<Bytes> segments;
    const char* problem;
  } cases[] = {
      {"chunk 2 missing", {icc(1, 3, 0), icc(3, 3, 2)}, "ICC chunk 2 of 3 missing"},
      {"last chunk missing", {icc(1, 3, 0), icc(2, 3, 1)}, "ICC chunk 3 of 3 missing"},
      {"chunk 2 twice",
       {icc(1, 3, 0), icc(2, 3, 1), icc(2, 3, 1), icc(3, 3, 2)},
       "ICC chunk 2 of 3 repeated"},
      {"counts disagree", {icc(1, 3, 0), icc(2, 4, 1), icc(3, 3, 2)}, "disagree on their count (3 and 4)"},
      {"chunk 0", {icc(0, 3, 0), icc(1, 3, 0), icc(2, 3, 1), icc(3, 3, 2)}, "ICC chunk 0 of 3 out of range"},
      {"chunk past the count", {icc(1, 2, 0), icc(2, 2, 1), icc(3, 2, 2)}, "ICC chunk 3 of 2 out of range"},
      {"count 0", {icc(1, 0, 0)}, "ICC chunk 1 of 0 out of range"},
      {"joined bytes not a profile",
       {icc(1, 2, 0), icc(2, 2, 2)},
       "embedded ICC profile unusable: profile cut"},
      {"empty chunk", {test::IccSegment(1, 1, {})}, "embedded ICC profile unusable: profile too short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Bytes> segments = c.segments;
    const FileColourTag alone = ReadJpegColourTag(test::JpegHead(segments));
    EXPECT_EQ(alone.kind, Kind::None);
    EXPECT_TRUE(alone.profile.empty());
    EXPECT_THAT(StringToUtf8(alone.problem), testing::HasSubstr(c.problem));
    // The file's other word on its colours still counts.
    segments.push_back(test::ExifSegment(ExifColour(true, 0xFFFF, kR03)));
    // Kind and problem are independent: the Exif mark decides the kind, and the report on the
    // broken chunks must still be there.
    const FileColourTag withExif = ReadJpegColourTag(test::JpegHead(segments));
    EXPECT_EQ(withExif.kind, Kind::AdobeRgbExif);
    EXPECT_THAT(StringToUtf8(withExif.problem), testing::HasSubstr(c.problem));
  }
}

TEST(ColourTagTest, OnlyChunksBeforeTheScanCount) {
  const std::vector<Bytes> p = ProfilePieces();
  Bytes jpeg = test::JpegHead({test::IccSegment(1, 2, p[0])});
  // The second chunk after the scan's data, before EOI: picture data, not a header segment.
  Bytes rest = p[1];
  // The late chunk holds the whole remainder of the profile. A reader that went on past the scan
  // would therefore complete the set and return Kind::Profile, so the message about chunk 2 shows
  // that it stopped at the scan.
  rest.insert(rest.end(), p[2].begin(), p[2].end());
  const Bytes late = test::IccSegment(2, 2, rest);
  // The last two bytes are the EOI marker, so the chunk lands just before it.
  jpeg.insert(jpeg.end() - 2, late.begin(), late.end());
  const FileColourTag tag = ReadJpegColourTag(jpeg);
  EXPECT_EQ(tag.kind, Kind::None);
  EXPECT_EQ(tag.problem, u"ICC chunk 2 of 2 missing");
}

TEST(ColourTagTest, ExifAdobeRgbMarkInBothByteOrders) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "MM" : "II");
    const Bytes profile = test::IccSegment(1, 1, SrgbProfileBytes());
    // The mark needs both halves: a colour space of 0xFFFF (uncalibrated) and an index of exactly
    // R03 with its NUL. Each None case spoils or omits one of them, or has no Exif directory at
    // all.
    const struct {
      const char* name;
      Bytes tiff;
      bool withProfile;
      Kind kind;
    } cases[] = {
        {"uncalibrated and R03", ExifColour(bigEndian, 0xFFFF, kR03), false, Kind::AdobeRgbExif},
        {"a profile wins over the mark", ExifColour(bigEndian, 0xFFFF, kR03), true, Kind::Profile},
        {"sRGB colour space", ExifColour(bigEndian, 1, kR03), false, Kind::None},
        {"no colour space", ExifColour(bigEndian, 0, kR03), false, Kind::None},
        {"index R98", ExifColour(bigEndian, 0xFFFF, kR98), false, Kind::None},
        {"no index", ExifColour(bigEndian, 0xFFFF, 0), false, Kind::None},
        {"index R03 with a letter instead of the NUL", ExifColour(bigEndian, 0xFFFF, 0x52303358), false,
         Kind::None},
        {"only IFD0", test::TiffStructure(bigEndian, test::CameraIfd(1)), false, Kind::None},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<Bytes> segments = {kJfif, test::ExifSegment(c.tiff)};
      // The profile comes after the Exif segment, so it wins by rank and not by being met first.
      if (c.withProfile) segments.push_back(profile);
      const Bytes jpeg = test::JpegHead(segments);
      EXPECT_EQ(ReadJpegColourTag(jpeg).kind, c.kind);
      EXPECT_EQ(ReadFileColourTag(jpeg).kind, c.kind);
    }
  }
}

// Overwrites four bytes in the given byte order; the caller makes sure that at + 4 is within b. In
// little-endian order 0x00FFFFFF is stored as FF FF FF 00.
void Poke32(Bytes& b, size_t at, uint32_t v, bool bigEndian) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (bigEndian ? 24 - 8 * i : 8 * i));
}

TEST(ColourTagTest, DamagedExifPointersMeanNoMark) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "MM" : "II");
    const Bytes good = ExifColour(bigEndian, 0xFFFF, kR03);
    // Without this check the None results below would prove nothing, as a structure that never
    // gave a mark would pass them too.
    ASSERT_EQ(ReadJpegColourTag(test::JpegHead({test::ExifSegment(good)})).kind, Kind::AdobeRgbExif);
    // IFD0 at 8 holds 2 entries; its second entry is the Exif pointer. The Exif directory starts
    // at 8 + 2 + 24 + 4 = 38, its third entry is the interoperability pointer.
    const size_t exifPointerValue = 8 + 2 + 12 + 8, interopPointerValue = 38 + 2 + 24 + 8;
    // An entry is 12 bytes with its value in the last four, hence the + 8: the two values lie at
    // 30 and 72. The offsets near 4 GiB are there for sums that wrap: 0xFFFFFFFE + 2 is 0 in 32
    // bits and would look like a place inside the block. good.size() is the first offset past the
    // end.
    const struct {
      const char* name;
      size_t at;
      uint32_t value;
    } cases[] = {
        {"Exif pointer past the block", exifPointerValue, 0x00FFFFFF},
        {"Exif pointer into the header", exifPointerValue, 4},
        {"Exif pointer near 4 GiB", exifPointerValue, 0xFFFFFFF0},
        {"interoperability pointer past the block", interopPointerValue, static_cast<uint32_t>(good.size())},
        {"interoperability pointer near 4 GiB", interopPointerValue, 0xFFFFFFFE},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      Bytes tiff = good;
      Poke32(tiff, c.at, c.value, bigEndian);
      EXPECT_EQ(ReadJpegColourTag(test::JpegHead({test::ExifSegment(tiff)})).kind, Kind::None);
    }
    // The block cut anywhere before the end of the last directory's entries (the zero link after
    // them is not needed).
    for (size_t cut = 0; cut < good.size() - 4; ++cut) {
      // The directories start at 8, 38 and 80 and the structure is 110 bytes long, so cuts run
      // from 0 to 105. From 94 on the R03 entry is whole and just the entry after it is cut; a
      // directory that does not hold all the entries it counts still gives no mark.
      const Bytes tiff(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
      EXPECT_EQ(ReadJpegColourTag(test::JpegHead({test::ExifSegment(tiff)})).kind, Kind::None)
          << "cut " << cut;
    }
  }
}

// PNG stores its integers big-endian. A gAMA chunk is one such value and a cHRM chunk eight, in
// units of 1/100000.
Bytes Be32Bytes(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) test::Put32Be(b, v);
  return b;
}

TEST(ColourTagTest, PngSrgbGammaAndChromaticities) {
  const RgbPrimaries srgb = SrgbPrimaries();
  // White 0.3457/0.3585 (D50), red 0.7347/0.2653, green 0.1596/0.8404, blue 0.0366/0.0001.
  const Bytes wide = Be32Bytes({34570, 35850, 73470, 26530, 15960, 84040, 3660, 10});
  // The order differs from the chunk's: cHRM puts white first, RgbPrimaries puts it last.
  const RgbPrimaries widePrimaries = {{0.7347, 0.2653}, {0.1596, 0.8404}, {0.0366, 0.0001}, {0.3457, 0.3585}};
  // gAMA holds the encoding exponent, here 0.45455, while the tag's curve holds its inverse, about
  // 2.2. That is why the expected values are written as 1 / 0.45455.
  const Bytes gamma22 = Be32Bytes({45455});
  // Green has a y of 0. Turning a chromaticity into XYZ divides by y, so such a point has no
  // usable colour.
  const Bytes zeroY = Be32Bytes({31270, 32900, 64000, 33000, 30000, 0, 15000, 6000});
  // Red, green and blue all have a y of 0.3 and so span no triangle, which leaves no matrix from
  // RGB to XYZ that can be inverted.
  const Bytes collinear = Be32Bytes({31270, 32900, 60000, 30000, 40000, 30000, 20000, 30000});
  const struct {
    const char* name;
    std::vector<std::pair<std::string, Bytes>> chunks;
    Kind kind;
    ToneCurve::Kind curve;
    // Compared just for a GammaChroma tag with a Gamma curve; the other rows put 0 here.
    double gamma;
    RgbPrimaries primaries;
    const char* problem;
  } cases[] = {
      {"nothing", {}, Kind::None, ToneCurve::Kind::Srgb, 0, srgb, ""},
      {"sRGB", {{"sRGB", {0}}}, Kind::Srgb, ToneCurve::Kind::Srgb, 0, srgb, ""},
      {"sRGB wins over gAMA and cHRM",
       {{"gAMA", Be32Bytes({100000})}, {"sRGB", {0}}, {"cHRM", wide}},
       Kind::Srgb,
       ToneCurve::Kind::Srgb,
       0,
       srgb,
       ""},
      {"gAMA alone keeps sRGB primaries",
       {{"gAMA", gamma22}},
       Kind::GammaChroma,
       ToneCurve::Kind::Gamma,
       1 / 0.45455,
       srgb,
       ""},
      {"cHRM alone keeps the sRGB curve",
       {{"cHRM", wide}},
       Kind::GammaChroma,
       ToneCurve::Kind::Srgb,
       0,
       widePrimaries,
       ""},
      {"gAMA and cHRM",
       {{"cHRM", wide}, {"gAMA", Be32Bytes({55556})}},
       Kind::GammaChroma,
       ToneCurve::Kind::Gamma,
       1 / 0.55556,
       widePrimaries,
       ""},
      {"gAMA of 0",
       {{"gAMA", Be32Bytes({0})}},
       Kind::None,
       ToneCurve::Kind::Srgb,
       0,
       srgb,
       "gAMA of 0 ignored"},
      {"gAMA of 0 beside a good cHRM",
       {{"gAMA", Be32Bytes({0})}, {"cHRM", wide}},
       Kind::GammaChroma,
       ToneCurve::Kind::Srgb,
       0,
       widePrimaries,
       "gAMA of 0 ignored"},
      {"cHRM with a y of 0 beside a good gAMA",
       {{"gAMA", gamma22}, {"cHRM", zeroY}},
       Kind::GammaChroma,
       ToneCurve::Kind::Gamma,
       1 / 0.45455,
       srgb,
       "cHRM with a y of 0 ignored"},
      {"cHRM with primaries on one line",
       {{"cHRM", collinear}},
       Kind::None,
       ToneCurve::Kind::Srgb,
       0,
       srgb,
       "cHRM"},
      {"gAMA of 3 bytes",
       {{"gAMA", {0, 0xB1, 0x8F}}},
       Kind::None,
       ToneCurve::Kind::Srgb,
       0,
       srgb,
       "gAMA chunk of 3"},
      {"cHRM of 28 bytes",
       {{"cHRM", Bytes(wide.begin(), wide.end() - 4)}},
       Kind::None,
       ToneCurve::Kind::Srgb,
       0,
       srgb,
       "cHRM chunk of 28"},
      {"damaged gAMA does not matter beside sRGB",
       {{"gAMA", Be32Bytes({0})}, {"sRGB", {0}}},
       Kind::Srgb,
       ToneCurve::Kind::Srgb,
       0,
       srgb,
       ""},
      {"only the first gAMA counts",
       {{"gAMA", gamma22}, {"gAMA", Be32Bytes({100000})}},
       Kind::GammaChroma,
       ToneCurve::Kind::Gamma,
       1 / 0.45455,
       srgb,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes png = test::PngFile(4, 2, 8, 2, c.chunks);
    const FileColourTag tag = ReadPngColourTag(png);
    EXPECT_EQ(tag.kind, c.kind);
    EXPECT_FALSE(tag.pngIccpPresent);
    EXPECT_TRUE(tag.profile.empty());
    EXPECT_THAT(StringToUtf8(tag.problem), testing::HasSubstr(c.problem));
    // An empty string is a substring of any text, so the check above passes whatever the problem
    // says. Cases without a problem need this exact comparison.
    if (c.problem[0] == 0) {
      EXPECT_EQ(tag.problem, u"");
    }
    EXPECT_EQ(ReadFileColourTag(png).kind, c.kind);
    // The curve and primaries are checked for this kind alone. In the other rows their expected
    // values merely fill the fields.
    if (c.kind != Kind::GammaChroma) continue;
    EXPECT_EQ(tag.curve.kind, c.curve);
    if (c.curve == ToneCurve::Kind::Gamma) {
      EXPECT_NEAR(tag.curve.gamma, c.gamma, 1e-9);
    }
    const std::pair<Chromaticity, Chromaticity> pairs[] = {{tag.primaries.red, c.primaries.red},
                                                           {tag.primaries.green, c.primaries.green},
                                                           {tag.primaries.blue, c.primaries.blue},
                                                           {tag.primaries.white, c.primaries.white}};
    for (const auto& [got, want] : pairs) {
      EXPECT_NEAR(got.x, want.x, 1e-9);
      EXPECT_NEAR(got.y, want.y, 1e-9);
    }
  }
}

TEST(ColourTagTest, PngChunksAfterTheDataOrPastTheEndDoNotCount) {
  // The iCCP data is the name "x", its NUL, compression method 0 and two bytes of compressed data.
  // No profile can be unpacked from that, but the tag still has to report that the chunk is there.
  Bytes png = test::PngFile(4, 2, 8, 2, {{"iCCP", {'x', 0, 0, 0x78, 0x9C}}});
  Bytes late;
  test::PngChunk(late, "sRGB", {0});
  test::PngChunk(late, "gAMA", Be32Bytes({45455}));
  // IEND has no data and takes 12 bytes: length, type and CRC of four bytes each.
  png.insert(png.end() - 12, late.begin(), late.end());  // between IDAT and IEND
  FileColourTag tag = ReadPngColourTag(png);
  EXPECT_EQ(tag.kind, Kind::None);
  EXPECT_TRUE(tag.pngIccpPresent);

  // A chunk that claims more bytes than the file has ends the walk: the sRGB chunk after it is
  // not read.
  Bytes cut = test::PngFile(4, 2, 8, 2, {{"tEXt", {'a', 0, 'b'}}, {"sRGB", {0}}});
  ASSERT_EQ(ReadPngColourTag(cut).kind, Kind::Srgb);
  // The signature takes 8 bytes and the IHDR chunk 25 (12 around 13 of data), so tEXt's length
  // starts at 33. Setting its third byte turns 3 into 0x1003, or 4099, far more than the file has.
  cut[8 + 25 + 2] = 0x10;  // tEXt's length
  EXPECT_EQ(ReadPngColourTag(cut).kind, Kind::None);
}

TEST(ColourTagTest, WebpIccpChunk) {
  // The VP8X payload is all zeros, so its flag for an ICC profile is not set. The cases still
  // expect the profile, which means the chunk itself counts and not the flag.
  const Bytes vp8x(10, 0), vp8l = {0x2F, 0, 0, 0, 0};
  const Bytes& profile = AdobeRgbProfileBytes();
  // Three bytes of data are followed by a pad byte that the chunk's size leaves out. A walk that
  // forgot it would look for the next FourCC one byte early and miss the ICCP chunk.
  const Bytes odd = {1, 2, 3};
  const struct {
    const char* name;
    Bytes webp;
    Kind kind;
    const char* problem;
  } cases[] = {
      {"ICCP after VP8X", test::WebpFile({{"VP8X", vp8x}, {"ICCP", profile}, {"VP8L", vp8l}}), Kind::Profile,
       ""},
      {"ICCP behind an odd-sized chunk", test::WebpFile({{"VP8X", vp8x}, {"XYZW", odd}, {"ICCP", profile}}),
       Kind::Profile, ""},
      {"no ICCP", test::WebpFile({{"VP8X", vp8x}, {"VP8L", vp8l}}), Kind::None, ""},
      {"ICCP not a profile", test::WebpFile({{"VP8X", vp8x}, {"ICCP", Bytes(200, 7)}}), Kind::None,
       "embedded ICC profile unusable"},
      {"ICCP cut", test::WebpFile({{"VP8X", vp8x}, {"ICCP", Bytes(profile.begin(), profile.end() - 8)}}),
       Kind::None, "embedded ICC profile unusable: profile cut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileColourTag tag = ReadWebpColourTag(c.webp);
    EXPECT_EQ(tag.kind, c.kind);
    // The profile field is filled just for a usable profile; rejected bytes must not be handed on.
    EXPECT_EQ(tag.profile, c.kind == Kind::Profile ? profile : Bytes());
    EXPECT_THAT(StringToUtf8(tag.problem), testing::HasSubstr(c.problem));
    EXPECT_EQ(ReadFileColourTag(c.webp).kind, c.kind);
  }
  // The file ends inside the ICCP chunk.
  Bytes cut = test::WebpFile({{"VP8X", vp8x}, {"ICCP", profile}});
  // The sizes in the headers stay those of the whole file. This differs from the "ICCP cut" case,
  // where the chunk is complete and the profile inside it is too short.
  cut.resize(cut.size() - 1);
  EXPECT_EQ(ReadWebpColourTag(cut).kind, Kind::None);
}

TEST(ColourTagTest, OtherFilesSayNothing) {
  const Bytes icc = test::IccSegment(1, 1, SrgbProfileBytes());
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
  // The segment and the bare profile both contain a valid ICC profile, but neither is a picture
  // file: the segment lacks the SOI marker in front. Having the profile bytes somewhere is not
  // enough for a tag.
  const Bytes* files[] = {&gif, &icc, &SrgbProfileBytes()};
  for (const Bytes* file : files) {
    const FileColourTag tag = ReadFileColourTag(*file);
    EXPECT_EQ(tag.kind, Kind::None);
    EXPECT_TRUE(tag.profile.empty());
  }
  // Empty input must give a plain None as well, with no byte there to tell the format by.
  EXPECT_EQ(ReadFileColourTag({}).kind, Kind::None);
}

}  // namespace
}  // namespace glimm

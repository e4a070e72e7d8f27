/*
 * Checks the ICC profiles that the builder makes from primaries, a white point and a tone curve.
 * Some tests read the bytes back through ReadIccProfile and compare colorants and curves; others
 * walk the raw header and tag table with the small big-endian readers below, so that a mistake
 * shared by builder and reader would still show. The rest cover clamping of gamma values and
 * primaries from which no profile can be built.
 */
#include "imgcont/profile_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "imgcont/icc_profile.h"

namespace glimm {
namespace {

using Bytes = std::vector<uint8_t>;

// ICC numbers are big-endian. There is no bounds check, so at + 3 must lie inside the profile.
uint32_t Get32(const Bytes& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}
// Reads a signed number with 16 fraction bits: 0x00010000 is 1.0. The cast to a signed type
// matters because matrix entries can be negative.
double GetFixed(const Bytes& b, size_t at) { return static_cast<int32_t>(Get32(b, at)) / 65536.0; }
std::string GetSig(const Bytes& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

struct TagPlace {
  uint32_t offset, size;
};

// The tag count is at offset 128 and the 12-byte entries follow from 132, each holding signature,
// offset and size; entry 1 therefore starts at 144.
std::map<std::string, TagPlace> TagsOf(const Bytes& b) {
  std::map<std::string, TagPlace> tags;
  for (uint32_t i = 0; i < Get32(b, 128); ++i)
    tags[GetSig(b, 132 + 12 * i)] = {Get32(b, 132 + 12 * i + 4), Get32(b, 132 + 12 * i + 8)};
  return tags;
}

// A failed ASSERT here leaves only this helper, which keeps it from reading an absent value; the
// calling test carries on.
void ExpectNearXyz(const std::optional<XyzValue>& v, double x, double y, double z, double tolerance) {
  ASSERT_TRUE(v);
  EXPECT_NEAR(v->x, x, tolerance);
  EXPECT_NEAR(v->y, y, tolerance);
  EXPECT_NEAR(v->z, z, tolerance);
}

TEST(ProfileBuilderTest, SrgbRoundTripsAsSrgb) {
  String why;
  const auto facts = ReadIccProfile(SrgbProfileBytes(), &why);
  ASSERT_TRUE(facts) << StringToUtf8(why);
  EXPECT_TRUE(facts->isSrgb);
  EXPECT_EQ(facts->description, u"sRGB IEC61966-2.1");
  EXPECT_EQ(facts->space, ProfileColourSpace::Rgb);
  EXPECT_EQ(facts->deviceClass, 0x6D6E7472u);  // 'mntr'
  EXPECT_EQ(facts->majorVersion, 2);
  // The published D50 colorants of sRGB.
  ExpectNearXyz(facts->red, 0.4361, 0.2225, 0.0139, 0.0005);
  ExpectNearXyz(facts->green, 0.3851, 0.7169, 0.0971, 0.0005);
  ExpectNearXyz(facts->blue, 0.1431, 0.0606, 0.7141, 0.0005);
  ExpectNearXyz(facts->white, 0.9642, 1.0, 0.8249, 0.0001);
}

TEST(ProfileBuilderTest, AdobeRgbRoundTripsWithItsPublishedColorants) {
  String why;
  const auto facts = ReadIccProfile(AdobeRgbProfileBytes(), &why);
  ASSERT_TRUE(facts) << StringToUtf8(why);
  EXPECT_FALSE(facts->isSrgb);
  ExpectNearXyz(facts->red, 0.6097, 0.3111, 0.0195, 0.002);
  ExpectNearXyz(facts->green, 0.2053, 0.6257, 0.0609, 0.002);
  ExpectNearXyz(facts->blue, 0.1492, 0.0632, 0.7446, 0.002);
  for (const auto* curve : {&facts->redCurve, &facts->greenCurve, &facts->blueCurve}) {
    ASSERT_TRUE(*curve);
    EXPECT_EQ((*curve)->kind, IccToneCurve::Kind::Gamma);
    // Exact comparison works because the gamma is stored in 256ths: 563 / 256 is 2.19921875, the
    // nearest step to 2.2.
    EXPECT_DOUBLE_EQ((*curve)->gamma, 563 / 256.0);
  }
}

// The layout a version 2 reader expects: header fields, tags on 4-byte boundaries behind the
// table, each tag as long as its type says, the size field equal to the bytes.
TEST(ProfileBuilderTest, LayoutOfHeaderAndTags) {
  // Keeping the addresses is valid because both functions return references to profiles that
  // outlive the loop. The choice of curve size below also relies on getting the same object at
  // each call.
  for (const Bytes* profile : {&SrgbProfileBytes(), &AdobeRgbProfileBytes()}) {
    const Bytes& b = *profile;
    ASSERT_GE(b.size(), 132u);
    EXPECT_EQ(Get32(b, 0), b.size());
    EXPECT_EQ(b.size() % 4, 0u);
    EXPECT_EQ(Get32(b, 8), 0x02100000u);
    EXPECT_EQ(GetSig(b, 12), "mntr");
    EXPECT_EQ(GetSig(b, 16), "RGB ");
    EXPECT_EQ(GetSig(b, 20), "XYZ ");
    EXPECT_EQ(GetSig(b, 36), "acsp");
    EXPECT_EQ(Get32(b, 64), 0u);  // perceptual
    // The D50 illuminant exactly as profiles store it.
    EXPECT_EQ(Get32(b, 68), 0x0000F6D6u);
    EXPECT_EQ(Get32(b, 72), 0x00010000u);
    EXPECT_EQ(Get32(b, 76), 0x0000D32Du);

    const auto tags = TagsOf(b);
    const size_t tableEnd = 132 + 12 * size_t{Get32(b, 128)};
    // A curve tag has 12 bytes of type, reserved space and count. The sRGB curve adds 1024 samples
    // of two bytes, 2060 in all, while a plain gamma adds one two-byte number, 14 in all.
    const size_t curveSize = profile == &SrgbProfileBytes() ? 12 + 2 * 1024 : 14;
    // After the 12 leading bytes and the ASCII text come the Unicode language and count, 4 bytes
    // each, then the ScriptCode code of 2, its count of 1 and a fixed field of 67.
    const size_t descSize = 12 + (Get32(b, tags.at("desc").offset + 8)) + 4 + 4 + 2 + 1 + 67;
    // Sizes include the 8 bytes of type and reserved space: three numbers of 4 bytes make 20 and a
    // matrix of nine makes 44.
    const std::map<std::string, std::pair<std::string, size_t>> expected = {
        {"desc", {"desc", descSize}}, {"cprt", {"text", 8 + 25}},    {"wtpt", {"XYZ ", 20}},
        {"chad", {"sf32", 44}},       {"rXYZ", {"XYZ ", 20}},        {"gXYZ", {"XYZ ", 20}},
        {"bXYZ", {"XYZ ", 20}},       {"rTRC", {"curv", curveSize}}, {"gTRC", {"curv", curveSize}},
        {"bTRC", {"curv", curveSize}}};
    ASSERT_EQ(tags.size(), expected.size());
    for (const auto& [sig, place] : tags) {
      SCOPED_TRACE(sig);
      ASSERT_TRUE(expected.count(sig));
      EXPECT_EQ(GetSig(b, place.offset), expected.at(sig).first);
      EXPECT_EQ(place.size, expected.at(sig).second);
      EXPECT_EQ(place.offset % 4, 0u);
      EXPECT_GE(place.offset, tableEnd);
      EXPECT_LE(size_t{place.offset} + place.size, b.size());
    }
    // Tags overlap only where they are the same tag data (the three curves).
    for (const auto& [sig1, p1] : tags) {
      for (const auto& [sig2, p2] : tags) {
        // Ordering the signatures visits each pair once, and equal offsets are passed over because
        // tags may share their data.
        if (sig1 < sig2 && p1.offset != p2.offset) {
          EXPECT_TRUE(p1.offset + p1.size <= p2.offset || p2.offset + p2.size <= p1.offset)
              << sig1 << " " << sig2;
        }
      }
    }
    const TagPlace cprt = tags.at("cprt");
    // The text has 24 characters, and its stored length of 25 takes in the closing NUL.
    EXPECT_EQ(std::string(b.begin() + cprt.offset + 8, b.begin() + cprt.offset + cprt.size),
              std::string("No copyright, use freely", 25));
  }
}

// A v2 text description: ASCII with its NUL, then an empty Unicode record and an empty ScriptCode
// record, so that a reader that follows the counts lands on the end of the tag.
TEST(ProfileBuilderTest, DescriptionHasEmptyUnicodeAndScriptCodeRecords) {
  const Bytes b = BuildRgbProfile(SrgbPrimaries(), {}, u"Caf\u00E9 \u8272");
  const TagPlace desc = TagsOf(b).at("desc");
  const size_t ascii = Get32(b, desc.offset + 8);
  // Characters outside ASCII each become one question mark, so the text is 6 characters long and
  // its count, with the NUL, is 7.
  EXPECT_EQ(std::string(b.begin() + desc.offset + 12, b.begin() + desc.offset + 12 + ascii),
            std::string("Caf? ?", 7));
  const size_t unicode = desc.offset + 12 + ascii;
  EXPECT_EQ(Get32(b, unicode + 4), 0u);  // Unicode count
  EXPECT_EQ(b[unicode + 8 + 2], 0u);     // ScriptCode count
  EXPECT_EQ(unicode + 8 + 3 + 67, desc.offset + desc.size);
  EXPECT_EQ(ReadIccProfile(b, nullptr)->description, u"Caf? ?");
}

// Whatever the primaries and white, the adapted colorants add up to the D50 white (full red,
// green and blue make white), and 'chad' takes the source white to D50.
TEST(ProfileBuilderTest, ColorantsAddUpToD50AndChadAdaptsTheWhite) {
  const struct {
    const char* name;
    RgbPrimaries primaries;
  } cases[] = {
      {"sRGB", SrgbPrimaries()},
      {"Adobe RGB", AdobeRgbPrimaries()},
      {"wide gamut, D50 white", {{0.7347, 0.2653}, {0.1596, 0.8404}, {0.0366, 0.0001}, {0.3457, 0.3585}}},
      {"9300 K white", {{0.625, 0.340}, {0.280, 0.595}, {0.155, 0.070}, {0.2848, 0.2932}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Primaries that are not usable produce an empty profile, which the raw reads below could not
    // handle.
    ASSERT_TRUE(PrimariesUsable(c.primaries));
    const Bytes b = BuildRgbProfile(c.primaries, {ToneCurve::Kind::Gamma, 1.8}, u"test");
    const auto facts = ReadIccProfile(b, nullptr);
    ASSERT_TRUE(facts && facts->red && facts->green && facts->blue);
    EXPECT_NEAR(facts->red->x + facts->green->x + facts->blue->x, 0.9642, 0.0002);
    EXPECT_NEAR(facts->red->y + facts->green->y + facts->blue->y, 1.0, 0.0002);
    EXPECT_NEAR(facts->red->z + facts->green->z + facts->blue->z, 0.8249, 0.0002);
    // Each colorant keeps its chromaticity's luminance share: Y/(X+Y+Z) of red stays below
    // green's for every real display.
    EXPECT_GT(facts->green->y, facts->red->y);

    const uint32_t chad = TagsOf(b).at("chad").offset;
    const Chromaticity w = c.primaries.white;
    // Turns the white's chromaticity into XYZ with Y scaled to 1. For the D50 row, 0.3457 / 0.3585
    // gives X of about 0.9643.
    const std::array<double, 3> white = {w.x / w.y, 1.0, (1 - w.x - w.y) / w.y};
    const std::array<double, 3> d50 = {0.9642, 1.0, 0.8249};
    for (int row = 0; row < 3; ++row) {
      double sum = 0;
      // The matrix is stored row by row behind 8 bytes of tag header, 4 bytes per entry, so row 1,
      // column 2 is at 8 + 12 + 8 = 28.
      for (int col = 0; col < 3; ++col) sum += GetFixed(b, chad + 8 + 12 * row + 4 * col) * white[col];
      EXPECT_NEAR(sum, d50[row], 0.0005) << "row " << row;
    }
  }
}

// The stored value is gamma times 256, rounded and held between 1 and 65535. For 1.8 the product
// 460.8 becomes 461; 0.001 gives 0.256 and is raised to 1, as are negative values. Infinity takes
// the upper limit, and NaN falls back to a gamma of 1.
TEST(ProfileBuilderTest, GammaIsStoredAsU8Fixed8AndClamped) {
  const struct {
    double gamma;
    double stored;
  } cases[] = {
      {1 / 0.45455, 563 / 256.0},  // a PNG's gAMA of 45455
      {1.8, 461 / 256.0},
      {1.0, 1.0},
      {0.001, 1 / 256.0},
      {1000, 65535 / 256.0},
      {-2, 1 / 256.0},
      {std::numeric_limits<double>::infinity(), 65535 / 256.0},
      {std::numeric_limits<double>::quiet_NaN(), 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "gamma " << c.gamma);
    const auto facts =
        ReadIccProfile(BuildRgbProfile(SrgbPrimaries(), {ToneCurve::Kind::Gamma, c.gamma}, u"g"), nullptr);
    ASSERT_TRUE(facts && facts->redCurve);
    EXPECT_EQ(facts->redCurve->kind, IccToneCurve::Kind::Gamma);
    EXPECT_DOUBLE_EQ(facts->redCurve->gamma, c.stored);
  }
}

// The check and the builder must agree on each row. Primaries on one line span no triangle, so
// their matrix has no inverse, and a y of 0 would be a divisor when a chromaticity is turned into
// XYZ. The white has to lie strictly inside the triangle, which is why one placed on a primary
// fails too.
TEST(ProfileBuilderTest, UnusablePrimariesBuildNothing) {
  const RgbPrimaries s = SrgbPrimaries();
  const struct {
    const char* name;
    RgbPrimaries primaries;
  } cases[] = {
      {"three primaries on one line", {{0.6, 0.3}, {0.4, 0.3}, {0.2, 0.3}, s.white}},
      {"two primaries the same", {s.red, s.red, s.blue, s.white}},
      {"white y of 0", {s.red, s.green, s.blue, {0.3, 0}}},
      {"blue y of 0", {s.red, s.green, {0.15, 0}, s.white}},
      {"x above 1", {{1.5, 0.3}, s.green, s.blue, s.white}},
      {"negative x", {s.red, {-0.1, 0.6}, s.blue, s.white}},
      {"not a number", {s.red, s.green, {std::numeric_limits<double>::quiet_NaN(), 0.06}, s.white}},
      {"white on a primary", {s.red, s.green, s.blue, s.red}},
      {"white outside the primaries' triangle", {s.red, s.green, s.blue, {0.7, 0.29}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(PrimariesUsable(c.primaries));
    EXPECT_TRUE(BuildRgbProfile(c.primaries, {}, u"x").empty());
  }
}

}  // namespace
}  // namespace glimm

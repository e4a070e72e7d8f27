/*
 * Checks the ICC profile reader against profiles built byte by byte, damaged copies of a built-in
 * sRGB profile and profiles installed on the system. The small writers append big-endian fields,
 * the tag builders join them into tag data, and Profile adds the header and tag table. Two kinds
 * of damage are kept apart: a broken header or table refuses the whole profile with a reason,
 * while a broken tag is treated as absent and the rest still reads. The sRGB verdict needs
 * matching colorants and matching curves.
 */
#include "imgcont/icc_profile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "imgcont/profile_builder.h"

namespace glimm {
namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
void PutSig(Bytes& b, const char* four) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(four[i]));
}
// Writes a signed 16.16 fixed-point number: 1.0 becomes 0x00010000 and -1.0 becomes 0xFFFF0000.
// The step through int32_t matters, because converting a negative floating-point value straight to
// an unsigned type is undefined.
void PutFixed(Bytes& b, double v) {
  Put32(b, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536))));
}
uint32_t Get32(const Bytes& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}
// Overwrites four bytes in place, unlike Put32, which appends. The bytes must already exist.
void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// A profile put together from tags as given: 128-byte header, tag table, each tag's data at the
// next 4-byte boundary.
Bytes Profile(const std::vector<std::pair<std::string, Bytes>>& tags, const char* space = "RGB ",
              int major = 4) {
  // Header fields that are not set below stay zero. Only the version, device class, colour space,
  // connection space and signature are filled in before the tags.
  Bytes b(128, 0);
  b[8] = static_cast<uint8_t>(major);
  std::copy_n("mntr", 4, b.begin() + 12);
  std::copy_n(space, 4, b.begin() + 16);
  std::copy_n("XYZ ", 4, b.begin() + 20);
  std::copy_n("acsp", 4, b.begin() + 36);
  Put32(b, static_cast<uint32_t>(tags.size()));
  const size_t table = b.size();
  // Room for the whole table is made before any data is appended, so the offsets written in the
  // loop are final. With one tag the table runs from 132 to 144 and the data starts at 144.
  b.resize(b.size() + 12 * tags.size());
  for (size_t i = 0; i < tags.size(); ++i) {
    while (b.size() % 4) b.push_back(0);
    std::copy_n(tags[i].first.c_str(), 4, b.begin() + static_cast<ptrdiff_t>(table + 12 * i));
    Set32(b, table + 12 * i + 4, static_cast<uint32_t>(b.size()));
    // The size excludes the padding, so a tag of odd length keeps its true length.
    Set32(b, table + 12 * i + 8, static_cast<uint32_t>(tags[i].second.size()));
    b.insert(b.end(), tags[i].second.begin(), tags[i].second.end());
  }
  while (b.size() % 4) b.push_back(0);
  // The total size is known only after the last padding, so the first header field is written
  // last.
  Set32(b, 0, static_cast<uint32_t>(b.size()));
  return b;
}

// Type, four reserved bytes and three numbers of 4 bytes make 20 bytes in all.
Bytes XyzTag(double x, double y, double z) {
  Bytes b;
  PutSig(b, "XYZ ");
  Put32(b, 0);
  PutFixed(b, x);
  PutFixed(b, y);
  PutFixed(b, z);
  return b;
}

// The function number selects the formula and with it how many parameters belong there. The count
// is not checked here, so a test can leave one out.
Bytes ParaTag(int function, const std::vector<double>& params) {
  Bytes b;
  PutSig(b, "para");
  Put32(b, 0);
  Put16(b, static_cast<uint32_t>(function));
  Put16(b, 0);
  for (double p : params) PutFixed(b, p);
  return b;
}

// The entry count decides the meaning: none is the identity, one is a gamma in 1/256 steps (563 /
// 256 is about 2.2), and more form a table from 0 to 65535.
Bytes CurvTag(const std::vector<uint16_t>& entries) {
  Bytes b;
  PutSig(b, "curv");
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(entries.size()));
  for (uint16_t e : entries) Put16(b, e);
  return b;
}

struct MlucRecord {
  const char* language;  // two letters each
  const char* country;
  std::u16string text;
};

// Text lies behind all the records, and its offset counts from the start of the tag. With two
// records the first text starts at 16 + 2 * 12 = 40. Lengths are in bytes, two for each UTF-16
// unit, so a surrogate pair counts as four.
Bytes MlucTag(const std::vector<MlucRecord>& records) {
  Bytes b;
  PutSig(b, "mluc");
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(records.size()));
  Put32(b, 12);
  size_t offset = 16 + 12 * records.size();
  for (const MlucRecord& r : records) {
    b.insert(b.end(), r.language, r.language + 2);
    b.insert(b.end(), r.country, r.country + 2);
    Put32(b, static_cast<uint32_t>(2 * r.text.size()));
    Put32(b, static_cast<uint32_t>(offset));
    offset += 2 * r.text.size();
  }
  for (const MlucRecord& r : records)
    for (char16_t c : r.text) Put16(b, c);
  return b;
}

// A file that cannot be opened gives an empty vector, so callers have to check for that.
Bytes ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The array of five takes exactly four characters and the closing zero. Each goes through uint8_t
// first, so a negative char cannot spread its sign bits over the others.
constexpr uint32_t Sig(const char (&c)[5]) {
  return (uint32_t{static_cast<uint8_t>(c[0])} << 24) | (uint32_t{static_cast<uint8_t>(c[1])} << 16) |
         (uint32_t{static_cast<uint8_t>(c[2])} << 8) | uint32_t{static_cast<uint8_t>(c[3])};
}

// sRGB's parametric curve (function type 3).
const std::vector<double> kSrgbPara = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};

// These are the colorants adapted to the D50 white of the connection space; together they give
// about 0.9643, 1.0000, 0.8251.
const XyzValue kSrgbRed{0.4361, 0.2225, 0.0139}, kSrgbGreen{0.3851, 0.7169, 0.0971},
    kSrgbBlue{0.1431, 0.0606, 0.7141};

// Only the red curve and the red X value can vary. Green and blue stay correct, so one wrong
// channel has to be enough to lose the sRGB verdict.
Bytes SrgbLikeProfile(const Bytes& redTrc, double redX = kSrgbRed.x) {
  const Bytes srgbCurve = ParaTag(3, kSrgbPara);
  return Profile({{"rXYZ", XyzTag(redX, kSrgbRed.y, kSrgbRed.z)},
                  {"gXYZ", XyzTag(kSrgbGreen.x, kSrgbGreen.y, kSrgbGreen.z)},
                  {"bXYZ", XyzTag(kSrgbBlue.x, kSrgbBlue.y, kSrgbBlue.z)},
                  {"rTRC", redTrc},
                  {"gTRC", srgbCurve},
                  {"bTRC", srgbCurve}});
}

// The two shifted reds enclose the tolerance: 0.0029 still passes and 0.0032 does not. A curve
// that cannot be read, such as an unknown function type or one with a parameter missing, must also
// lead to false, although the profile itself is still accepted.
TEST(IccProfileTest, SrgbNeedsTheColorantsAndEveryCurveClose) {
  const struct {
    const char* name;
    Bytes profile;
    bool srgb;
  } cases[] = {
      {"parametric sRGB curve", SrgbLikeProfile(ParaTag(3, kSrgbPara)), true},
      {"red 0.0029 off", SrgbLikeProfile(ParaTag(3, kSrgbPara), kSrgbRed.x + 0.0029), true},
      {"red 0.0032 off", SrgbLikeProfile(ParaTag(3, kSrgbPara), kSrgbRed.x + 0.0032), false},
      {"red curve gamma 2.2 (2.2/255 off in the darks)", SrgbLikeProfile(CurvTag({563})), false},
      {"red curve identity", SrgbLikeProfile(CurvTag({})), false},
      {"red curve a table too short to follow sRGB", SrgbLikeProfile(CurvTag({0, 65535})), false},
      {"red curve of function type 5", SrgbLikeProfile(ParaTag(5, {2.4, 1, 0, 0, 0, 0, 0, 0})), false},
      {"red curve missing its last parameter",
       SrgbLikeProfile(ParaTag(3, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92})), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    String why;
    const auto facts = ReadIccProfile(c.profile, &why);
    ASSERT_TRUE(facts) << StringToUtf8(why);
    EXPECT_EQ(facts->isSrgb, c.srgb);
  }
  // The same numbers in a grey or CMYK profile do not describe sRGB.
  Bytes grey = SrgbLikeProfile(ParaTag(3, kSrgbPara));
  // Byte 16 starts the colour space field. Colorants and curves stay as they were, so the space
  // alone changes the verdict.
  std::copy_n("GRAY", 4, grey.begin() + 16);
  EXPECT_FALSE(ReadIccProfile(grey, nullptr)->isSrgb);
}

// The table's three entries sit at 0, 0.5 and 1, and 13107 / 65535 is 0.2, so 0.25 lies halfway
// and gives 0.1. Inputs of -1 and 2 take the end values. In the last case 0.75 is above the limit
// of 0.5 and gives 0.75^2 + 0.25 = 0.8125, while 0.25 takes the linear part, 0.5 * 0.25 + 0.125 =
// 0.25.
TEST(IccProfileTest, ToneCurvesOfEveryKind) {
  const struct {
    const char* name;
    Bytes tag;
    IccToneCurve::Kind kind;
    std::vector<std::pair<double, double>> points;  // stored -> linear
  } cases[] = {
      {"curv identity", CurvTag({}), IccToneCurve::Kind::Identity, {{0.3, 0.3}, {1, 1}}},
      {"curv gamma 563/256", CurvTag({563}), IccToneCurve::Kind::Gamma, {{0.5, std::pow(0.5, 563 / 256.0)}}},
      {"curv table, interpolated",
       CurvTag({0, 13107, 65535}),
       IccToneCurve::Kind::Table,
       {{0, 0}, {0.25, 0.1}, {0.5, 0.2}, {0.75, 0.6}, {1, 1}, {-1, 0}, {2, 1}}},
      {"para 0: x^g", ParaTag(0, {2}), IccToneCurve::Kind::Parametric, {{0.5, 0.25}}},
      {"para 1: (ax+b)^g from -b/a",
       ParaTag(1, {2, 2, -1}),
       IccToneCurve::Kind::Parametric,
       {{0.25, 0}, {0.75, 0.25}}},
      {"para 2: (ax+b)^g + c from -b/a, else c",
       ParaTag(2, {2, 2, -1, 0.125}),
       IccToneCurve::Kind::Parametric,
       {{0.25, 0.125}, {0.75, 0.375}}},
      {"para 3: sRGB",
       ParaTag(3, kSrgbPara),
       IccToneCurve::Kind::Parametric,
       {{0.02, 0.02 / 12.92}, {0.5, std::pow(0.555 / 1.055, 2.4)}}},
      {"para 4: with offsets e and f",
       ParaTag(4, {2, 1, 0, 0.5, 0.5, 0.25, 0.125}),
       IccToneCurve::Kind::Parametric,
       {{0.25, 0.25}, {0.75, 0.8125}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The profile holds this one tag, so the reader must manage without colorants, and the green
    // curve must stay absent and not be copied from red.
    const auto facts = ReadIccProfile(Profile({{"rTRC", c.tag}}), nullptr);
    ASSERT_TRUE(facts);
    ASSERT_TRUE(facts->redCurve);
    EXPECT_FALSE(facts->greenCurve);
    EXPECT_EQ(facts->redCurve->kind, c.kind);
    for (const auto& [stored, linear] : c.points)
      EXPECT_NEAR(facts->redCurve->Evaluate(stored), linear, 1e-4) << "at " << stored;
  }
}

// The order of choice is en-US, then another English record, then the first record. In the first
// case en-US comes last, so its position cannot explain the choice.
TEST(IccProfileTest, DescriptionPrefersAmericanThenAnyEnglish) {
  const struct {
    const char* name;
    std::vector<MlucRecord> records;
    // The last case passes its length of 8 explicitly, because the text holds a NUL: one unit, a
    // surrogate pair, the NUL and four letters. The description has to end before the NUL.
    std::u16string expected;
  } cases[] = {
      {"en-US among others",
       {{"fr", "FR", u"Profil"}, {"en", "GB", u"Colour"}, {"en", "US", u"Color"}},
       u"Color"},
      {"English without US", {{"de", "DE", u"Farbe"}, {"en", "GB", u"Colour"}}, u"Colour"},
      {"no English", {{"de", "DE", u"Farbe"}, {"fr", "FR", u"Couleur"}}, u"Farbe"},
      {"text beyond the BMP and a NUL",
       {{"ja", "JP", std::u16string(u"\u8272\U0001F3A8\0rest", 8)}},
       u"\u8272\U0001F3A8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto facts = ReadIccProfile(Profile({{"desc", MlucTag(c.records)}}), nullptr);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->description, c.expected);
  }
}

// A change to a good profile's bytes, and what the reader must make of it.
struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
  const char* why;  // nullptr: still a profile
};

TEST(IccProfileTest, DamagedProfilesAreRefusedWithTheReason) {
  const Bytes good = SrgbProfileBytes();
  // The tag table follows the 128-byte header and the 4-byte tag count.
  const size_t table = 132;
  // Looks the tag up in the undamaged bytes, so the position holds whatever a damage has already
  // done to its copy. A missing tag records a failure and gives 0, since ADD_FAILURE does not
  // leave the lambda.
  auto entryOf = [&](const char* sig) {
    for (size_t i = 0; i < Get32(good, 128); ++i)
      if (std::equal(sig, sig + 4, good.begin() + static_cast<ptrdiff_t>(table + 12 * i)))
        return table + 12 * i;
    ADD_FAILURE() << "no tag " << sig;
    return size_t{0};
  };
  const size_t declared = good.size();
  // Each reason is a fragment of the message that names the check, so a refusal for some other
  // cause fails the test. Sizes and offsets near 2^32 are there because adding them in 32 bits
  // would wrap to a small number and seem to fit.
  const std::vector<Damage> damages = {
      {"size field larger than the bytes",
       [&](Bytes& b) { Set32(b, 0, static_cast<uint32_t>(declared + 1)); }, "profile cut: declares"},
      {"bytes cut inside the tag data", [&](Bytes& b) { b.resize(declared - 4); }, "profile cut: declares"},
      {"bytes cut inside the header", [](Bytes& b) { b.resize(100); }, "profile too short: 100 bytes"},
      {"size field below the header", [](Bytes& b) { Set32(b, 0, 100); }, "less than its header"},
      {"wrong signature", [](Bytes& b) { b[39] = 'q'; }, "'acsp'"},
      {"tag count huge", [](Bytes& b) { Set32(b, 128, 0xFFFFFFFF); }, "tag table of 4294967295 entries"},
      {"tag count one past the table that fits",
       [&](Bytes& b) { Set32(b, 128, static_cast<uint32_t>((declared - 132) / 12 + 1)); }, "tag table of"},
      {"tag offset past the end",
       [&](Bytes& b) { Set32(b, entryOf("gXYZ") + 4, static_cast<uint32_t>(declared)); }, "tag 'gXYZ' at"},
      {"tag offset near 4 GiB", [&](Bytes& b) { Set32(b, entryOf("bXYZ") + 4, 0xFFFFFFF0); },
       "tag 'bXYZ' at"},
      {"tag size past the end", [&](Bytes& b) { Set32(b, entryOf("rTRC") + 8, 0xFFFFFF00); },
       "tag 'rTRC' at"},
      // Bytes after the declared size do not belong to the profile: a tag may not reach into them.
      {"tag in bytes after the declared size",
       [&](Bytes& b) {
         // The buffer grows by 64 bytes, so the moved 20-byte tag lies inside the buffer but
         // beyond the declared size. A check against the buffer length alone would let it through.
         b.resize(declared + 64);
         Set32(b, entryOf("rXYZ") + 4, static_cast<uint32_t>(declared + 8));
       },
       "tag 'rXYZ' at"},
      {"bytes after the declared size", [](Bytes& b) { b.resize(b.size() + 64, 0xEE); }, nullptr},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // Every damage starts from a fresh copy of the good profile.
    Bytes bytes = good;
    d.apply(bytes);
    String why;
    const auto facts = ReadIccProfile(bytes, &why);
    if (d.why) {
      EXPECT_FALSE(facts);
      EXPECT_THAT(StringToUtf8(why), testing::HasSubstr(d.why));
    } else {
      ASSERT_TRUE(facts) << StringToUtf8(why);
      EXPECT_TRUE(facts->isSrgb);
    }
  }
  EXPECT_FALSE(ReadIccProfile({}, nullptr));  // no reason wanted: no write through a null pointer
}

TEST(IccProfileTest, DamagedTagsAreAbsentAndTheRestStillRead) {
  const Bytes good = SrgbProfileBytes();
  auto entryOf = [&](const char* sig) {
    for (size_t i = 0; i < Get32(good, 128); ++i)
      if (std::equal(sig, sig + 4, good.begin() + static_cast<ptrdiff_t>(132 + 12 * i))) return 132 + 12 * i;
    ADD_FAILURE() << "no tag " << sig;
    return size_t{0};
  };
  // Gives the position of the tag's data, taken from the offset field 4 bytes into its table
  // entry. Writing there changes the data itself; writing at entryOf changes only that tag's
  // entry.
  auto dataOf = [&](const char* sig) { return Get32(good, entryOf(sig) + 4); };
  // The first two cases show that red and green share one block of curve data: a bad count inside
  // it loses both curves, while a shorter size in the red entry loses red alone. The colorants
  // stand or fall together, so one of the wrong type removes all three. The description and the
  // white point have no say in the sRGB verdict.
  const struct {
    const char* name;
    std::function<void(Bytes&)> apply;
    std::function<bool(const IccProfileFacts&)> holds;
  } cases[] = {
      {"curv count larger than the tag", [&](Bytes& b) { Set32(b, dataOf("rTRC") + 8, 1025); },
       [](const IccProfileFacts& f) { return !f.redCurve && !f.greenCurve && !f.isSrgb && f.red; }},
      {"curv tag cut inside its table", [&](Bytes& b) { Set32(b, entryOf("rTRC") + 8, 13); },
       [](const IccProfileFacts& f) { return !f.redCurve && f.greenCurve && !f.isSrgb; }},
      {"colorant of another type", [&](Bytes& b) { std::copy_n("XYZX", 4, b.begin() + dataOf("gXYZ")); },
       [](const IccProfileFacts& f) { return !f.red && !f.green && !f.blue && !f.isSrgb && f.white; }},
      {"colorant tag too short for its numbers", [&](Bytes& b) { Set32(b, entryOf("bXYZ") + 8, 16); },
       [](const IccProfileFacts& f) { return !f.blue && !f.isSrgb; }},
      {"description count past the tag", [&](Bytes& b) { Set32(b, dataOf("desc") + 8, 5000); },
       [](const IccProfileFacts& f) { return f.description.empty() && f.isSrgb; }},
      {"white point missing", [&](Bytes& b) { std::copy_n("wtpX", 4, b.begin() + entryOf("wtpt")); },
       [](const IccProfileFacts& f) { return !f.white && f.isSrgb; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = good;
    c.apply(bytes);
    String why;
    const auto facts = ReadIccProfile(bytes, &why);
    // A damaged tag must not refuse the profile, so facts are required here before the case looks
    // at what is left in them.
    ASSERT_TRUE(facts) << StringToUtf8(why);
    EXPECT_TRUE(c.holds(*facts));
  }
}

// Real profiles cover both major versions, RGB, grey and CMYK, and monitor and printer classes.
// The expected descriptions are exact, so the test depends on the installed files having these
// contents.
TEST(IccProfileTest, InstalledProfiles) {
  const struct {
    const char* path;
    ProfileColourSpace space;
    uint32_t deviceClass;
    int major;
    const char* description;
    bool srgb;
  } cases[] = {
      {"/usr/share/color/icc/colord/sRGB.icc", ProfileColourSpace::Rgb, Sig("mntr"), 4, "sRGB", true},
      {"/usr/share/color/icc/ghostscript/srgb.icc", ProfileColourSpace::Rgb, Sig("mntr"), 2,
       "Artifex Software sRGB ICC Profile", true},
      {"/usr/share/color/icc/colord/AdobeRGB1998.icc", ProfileColourSpace::Rgb, Sig("mntr"), 4,
       "Compatible with Adobe RGB (1998)", false},
      {"/usr/share/color/icc/colord/ProPhotoRGB.icc", ProfileColourSpace::Rgb, Sig("mntr"), 4, "ProPhoto RGB",
       false},
      // sRGB's colorants with the Rec. 709 camera curve: the curves decide.
      {"/usr/share/color/icc/colord/Rec709.icc", ProfileColourSpace::Rgb, Sig("mntr"), 4, "Rec. 709", false},
      {"/usr/share/color/icc/ghostscript/default_gray.icc", ProfileColourSpace::Grey, Sig("mntr"), 2,
       "Artifex Software sGray ICC Profile", false},
      {"/usr/share/color/icc/ghostscript/default_cmyk.icc", ProfileColourSpace::Cmyk, Sig("prtr"), 2,
       "Artifex CMYK SWOP Profile", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Bytes bytes = ReadFile(c.path);
    // A missing file fails the test instead of skipping it, and stops before the reader sees empty
    // input.
    ASSERT_FALSE(bytes.empty()) << "missing; scripts/install-deps.sh installs it";
    String why;
    const auto facts = ReadIccProfile(bytes, &why);
    ASSERT_TRUE(facts) << StringToUtf8(why);
    EXPECT_EQ(facts->space, c.space);
    EXPECT_EQ(facts->deviceClass, c.deviceClass);
    EXPECT_EQ(facts->majorVersion, c.major);
    EXPECT_EQ(StringToUtf8(facts->description), c.description);
    EXPECT_EQ(facts->isSrgb, c.srgb);
  }
  const auto adobe = ReadIccProfile(ReadFile("/usr/share/color/icc/colord/AdobeRGB1998.icc"), nullptr);
  ASSERT_TRUE(adobe && adobe->red && adobe->redCurve);
  EXPECT_NEAR(adobe->red->x, 0.6097, 0.0005);
  // The curve is checked by its effect and not by its kind: 0.5 to the power 563 / 256 is about
  // 0.218.
  EXPECT_NEAR(adobe->redCurve->Evaluate(0.5), std::pow(0.5, 563 / 256.0), 1e-4);
}

}  // namespace
}  // namespace glimm

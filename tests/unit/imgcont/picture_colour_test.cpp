#include "imgcont/picture_colour.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "imgcont/profile_builder.h"
#include "core/thread_stop.h"

namespace glimm {
namespace {

// A colour engine whose RGB transform swaps red and blue, whose CMYK transform is the ink
// formula, and whose grey transform halves the level, so that a test sees which one ran.
class FakeEngine : public ColourEngine {
 public:
  struct Opened {
    std::vector<uint8_t> from, to;
    ColourInput input;
  };
  std::vector<Opened> opened;
  bool refuse = false;
  std::vector<uint8_t> standardCmyk;

  std::unique_ptr<ColourTransform> Open(ProfileBytes from, ProfileBytes to, ColourInput input,
                                        String* why) override {
    opened.push_back(Opened{{from.begin(), from.end()}, {to.begin(), to.end()}, input});
    if (refuse) {
      *why = u"engine says no";
      return nullptr;
    }
    return std::make_unique<Transform>(input);
  }
  std::vector<uint8_t> StandardCmykProfile(String* name) override {
    *name = u"press.icc";
    return standardCmyk;
  }

 private:
  class Transform : public ColourTransform {
   public:
    explicit Transform(ColourInput input) : input_(input) {}
    bool Translate(const uint8_t* in, uint8_t* out, size_t count) override {
      for (size_t i = 0; i < count; ++i) {
        uint8_t bgr[3];
        if (input_ == ColourInput::Bgr) {
          bgr[0] = in[i * 3 + 2], bgr[1] = in[i * 3 + 1], bgr[2] = in[i * 3];
        } else if (input_ == ColourInput::Grey) {
          bgr[0] = bgr[1] = bgr[2] = static_cast<uint8_t>(in[i] / 2);
        } else {
          CmykToBgrPlain(in + i * 4, bgr, 1);
        }
        out[i * 3] = bgr[0], out[i * 3 + 1] = bgr[1], out[i * 3 + 2] = bgr[2];
      }
      return true;
    }

   private:
    ColourInput input_;
  };
};

// The profile bytes with another data colour space in the header.
std::vector<uint8_t> WithSpace(std::vector<uint8_t> profile, const char (&space)[5]) {
  for (int i = 0; i < 4; ++i) profile[16 + static_cast<size_t>(i)] = static_cast<uint8_t>(space[i]);
  return profile;
}

Bitmap Pixels24(std::initializer_list<uint8_t> bgr) {
  Bitmap bitmap;
  const int width = static_cast<int>(bgr.size() / 3);
  EXPECT_TRUE(bitmap.Create(width, 1, PixelFormat::Bits24));
  std::copy(bgr.begin(), bgr.end(), bitmap.ScanLine(0));
  return bitmap;
}

std::vector<uint8_t> Row(const Bitmap& bitmap, int bytes) {
  return std::vector<uint8_t>(bitmap.ScanLine(0), bitmap.ScanLine(0) + bytes);
}

PictureColourSource Tagged(std::vector<uint8_t> profile) {
  PictureColourSource source;
  source.fileTag.kind = FileColourTag::Kind::Profile;
  source.fileTag.profile = std::move(profile);
  return source;
}

std::shared_ptr<const DisplayColour> WideDisplay() {
  return DisplayWithProfile(AdobeRgbProfileBytes(), u"wide.icc");
}

class PictureColoursTest : public ::testing::Test {
 protected:
  PictureColoursTest() {
    auto owned = std::make_unique<FakeEngine>();
    engine = owned.get();
    colours = std::make_unique<PictureColours>(std::move(owned));
  }
  FakeEngine* engine;
  std::unique_ptr<PictureColours> colours;
};

TEST_F(PictureColoursTest, SrgbPicturesOnAnSrgbDisplayAreNotTouched) {
  struct Case {
    const char* name;
    PictureColourSource source;
  };
  PictureColourSource pngSrgb;
  pngSrgb.fileTag.kind = FileColourTag::Kind::Srgb;
  // What many writers put instead of an sRGB chunk: gAMA 1/2.2 and sRGB's chromaticities.
  PictureColourSource gammaOfSrgb;
  gammaOfSrgb.fileTag.kind = FileColourTag::Kind::GammaChroma;
  gammaOfSrgb.fileTag.primaries = SrgbPrimaries();
  gammaOfSrgb.fileTag.curve = ToneCurve{ToneCurve::Kind::Gamma, 1 / 0.45455};
  const Case cases[] = {{"untagged", PictureColourSource{}},
                        {"embedded sRGB profile", Tagged(SrgbProfileBytes())},
                        {"PNG sRGB chunk", pngSrgb},
                        {"PNG gAMA and cHRM of sRGB", gammaOfSrgb}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap picture = Pixels24({10, 20, 30});
    const ColourReport report = colours->Convert(picture, c.source, *SrgbDisplay());
    EXPECT_FALSE(report.converted);
    EXPECT_EQ(Row(picture, 3), (std::vector<uint8_t>{10, 20, 30}));
  }
  EXPECT_TRUE(engine->opened.empty());
}

TEST_F(PictureColoursTest, AWideGamutPictureGoesThroughItsProfileToTheDisplays) {
  Bitmap picture = Pixels24({10, 20, 30, 200, 100, 0});
  const ColourReport report = colours->Convert(picture, Tagged(AdobeRgbProfileBytes()), *SrgbDisplay());
  EXPECT_TRUE(report.converted);
  EXPECT_EQ(Row(picture, 6), (std::vector<uint8_t>{30, 20, 10, 0, 100, 200}));
  ASSERT_EQ(engine->opened.size(), 1u);
  EXPECT_EQ(engine->opened[0].from, AdobeRgbProfileBytes());
  EXPECT_EQ(engine->opened[0].to, SrgbProfileBytes());  // an sRGB display: the program's own profile
  EXPECT_EQ(engine->opened[0].input, ColourInput::Bgr);
  EXPECT_NE(report.Describe().find(u"converted to sRGB"), String::npos) << StringToUtf8(report.Describe());
}

TEST_F(PictureColoursTest, AnUntaggedPictureOnAWideDisplayIsTakenAsSrgb) {
  Bitmap picture = Pixels24({1, 2, 3});
  auto display = WideDisplay();
  ASSERT_FALSE(display->IsSrgb());
  EXPECT_TRUE(colours->Convert(picture, PictureColourSource{}, *display).converted);
  ASSERT_EQ(engine->opened.size(), 1u);
  EXPECT_EQ(engine->opened[0].from, SrgbProfileBytes());
  EXPECT_EQ(engine->opened[0].to, AdobeRgbProfileBytes());
}

TEST_F(PictureColoursTest, TheExifAdobeMarkAndPngChunksStandForProfiles) {
  PictureColourSource exif;
  exif.fileTag.kind = FileColourTag::Kind::AdobeRgbExif;
  Bitmap picture = Pixels24({1, 2, 3});
  EXPECT_TRUE(colours->Convert(picture, exif, *SrgbDisplay()).converted);
  ASSERT_EQ(engine->opened.size(), 1u);
  EXPECT_EQ(engine->opened[0].from, AdobeRgbProfileBytes());

  PictureColourSource gamma;
  gamma.fileTag.kind = FileColourTag::Kind::GammaChroma;
  gamma.fileTag.primaries = SrgbPrimaries();
  gamma.fileTag.curve = ToneCurve{ToneCurve::Kind::Gamma, 1.8};
  picture = Pixels24({1, 2, 3});
  EXPECT_TRUE(colours->Convert(picture, gamma, *SrgbDisplay()).converted);
  ASSERT_EQ(engine->opened.size(), 2u);
  EXPECT_EQ(engine->opened[1].from, BuildRgbProfile(SrgbPrimaries(), gamma.fileTag.curve, u"PNG gAMA/cHRM"));
}

TEST_F(PictureColoursTest, AProfileThatCannotBeUsedLeavesThePictureWithTheReason) {
  struct Case {
    const char* name;
    std::vector<uint8_t> profile;
    const char16_t* reason;
  };
  std::vector<uint8_t> cut = AdobeRgbProfileBytes();
  cut.resize(100);
  const Case cases[] = {
      {"cut", cut, u"picture profile unusable"},
      {"CMYK profile on an RGB picture", WithSpace(AdobeRgbProfileBytes(), "CMYK"), u"CMYK"},
      {"grey profile on a colour picture", WithSpace(AdobeRgbProfileBytes(), "GRAY"), u"grey profile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap picture = Pixels24({10, 20, 30});
    const ColourReport report = colours->Convert(picture, Tagged(c.profile), *SrgbDisplay());
    EXPECT_FALSE(report.converted);
    EXPECT_NE(report.problem.find(c.reason), String::npos) << StringToUtf8(report.problem);
    EXPECT_EQ(Row(picture, 3), (std::vector<uint8_t>{10, 20, 30}));
  }
  EXPECT_TRUE(engine->opened.empty());
}

TEST_F(PictureColoursTest, AnEngineThatRefusesLeavesThePictureWithItsReason) {
  engine->refuse = true;
  Bitmap picture = Pixels24({10, 20, 30});
  const ColourReport report = colours->Convert(picture, Tagged(AdobeRgbProfileBytes()), *SrgbDisplay());
  EXPECT_FALSE(report.converted);
  EXPECT_EQ(report.problem, u"engine says no");
  EXPECT_EQ(Row(picture, 3), (std::vector<uint8_t>{10, 20, 30}));
}

TEST_F(PictureColoursTest, TheTableOfAPairIsSampledOnce) {
  for (int i = 0; i < 3; ++i) {
    Bitmap picture = Pixels24({10, 20, 30});
    EXPECT_TRUE(colours->Convert(picture, Tagged(AdobeRgbProfileBytes()), *SrgbDisplay()).converted);
  }
  Bitmap other = Pixels24({10, 20, 30});
  EXPECT_TRUE(colours->Convert(other, PictureColourSource{}, *WideDisplay()).converted);
  EXPECT_EQ(engine->opened.size(), 2u);
}

TEST_F(PictureColoursTest, PalettePicturesConvertTheirPaletteAndTransparentColour) {
  Bitmap picture;
  ASSERT_TRUE(picture.Create(2, 1, PixelFormat::Bits8));
  picture.ScanLine(0)[0] = 1;
  picture.ScanLine(0)[1] = 0;
  picture.SetPalette({PaletteEntry{10, 20, 30, 0}, PaletteEntry{200, 0, 50, 0}});
  picture.SetTransparent(true, 30u | (20u << 8) | (10u << 16));  // red 30, green 20, blue 10
  EXPECT_TRUE(colours->Convert(picture, Tagged(AdobeRgbProfileBytes()), *SrgbDisplay()).converted);
  EXPECT_EQ(picture.ScanLine(0)[0], 1);
  EXPECT_EQ(picture.Palette()[0], (PaletteEntry{30, 20, 10, 0}));
  EXPECT_EQ(picture.Palette()[1], (PaletteEntry{50, 0, 200, 0}));
  EXPECT_EQ(picture.TransparentColor(), 10u | (20u << 8) | (30u << 16));  // still palette entry 0's colour
}

TEST_F(PictureColoursTest, GreyPicturesTakeAGreyProfileColourPicturesDoNot) {
  PictureColourSource grey = Tagged(WithSpace(AdobeRgbProfileBytes(), "GRAY"));
  grey.model = PictureColourSource::Model::Grey;
  Bitmap picture = Pixels24({100, 100, 100});
  EXPECT_TRUE(colours->Convert(picture, grey, *SrgbDisplay()).converted);
  EXPECT_EQ(Row(picture, 3), (std::vector<uint8_t>{50, 50, 50}));
  ASSERT_EQ(engine->opened.size(), 1u);
  EXPECT_EQ(engine->opened[0].input, ColourInput::Grey);
}

TEST_F(PictureColoursTest, CmykPicturesComeOutAs24Bits) {
  struct Case {
    const char* name;
    bool profile;
    bool standard;
    bool engineOpened;
  };
  const Case cases[] = {{"own profile", true, false, true},
                        {"standard profile", false, true, true},
                        {"neither: ink formula", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->opened.clear();
    // Another profile than the picture's own, so that the table of the case before is not reused.
    std::vector<uint8_t> standard = WithSpace(AdobeRgbProfileBytes(), "CMYK");
    standard[64] = 1;  // rendering intent
    engine->standardCmyk = c.standard ? standard : std::vector<uint8_t>{};
    PictureColourSource source =
        c.profile ? Tagged(WithSpace(AdobeRgbProfileBytes(), "CMYK")) : PictureColourSource{};
    source.model = PictureColourSource::Model::Cmyk;
    Bitmap picture;
    ASSERT_TRUE(picture.Create(2, 1, PixelFormat::Bits32));
    const uint8_t cmyk[8] = {255, 0, 0, 0, 0, 0, 0, 255};  // cyan ink, then black
    std::copy(cmyk, cmyk + 8, picture.ScanLine(0));
    colours->Convert(picture, source, *SrgbDisplay());
    ASSERT_EQ(picture.Format(), PixelFormat::Bits24);
    EXPECT_EQ(Row(picture, 6), (std::vector<uint8_t>{255, 255, 0, 0, 0, 0}));
    EXPECT_EQ(!engine->opened.empty(), c.engineOpened);
    if (c.engineOpened) {
      EXPECT_EQ(engine->opened[0].input, ColourInput::Cmyk);
    }
  }
}

TEST_F(PictureColoursTest, AThreadAskedToEndStopsBetweenBands) {
  std::atomic<bool> stop{true};
  ThreadStopScope scope(stop);
  Bitmap picture;
  ASSERT_TRUE(picture.Create(4, 200, PixelFormat::Bits24));
  const ColourReport report = colours->Convert(picture, Tagged(AdobeRgbProfileBytes()), *SrgbDisplay());
  EXPECT_FALSE(report.converted);
  EXPECT_EQ(report.problem, u"stopped");
}

}  // namespace
}  // namespace glimm

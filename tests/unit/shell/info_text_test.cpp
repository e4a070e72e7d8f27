#include "shell/info_text.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

TEST(BuildInfoText, ComposesTimeNameAndSize) {
  const LocalTime now{2024, 5, 1, 13, 45, 7};
  const PictureInfo size{1920, 1080, 24};
  const String path = u"C:\\Pics\\cat.jpg";
  struct Case {
    InfoTextOptions options;
    const char16_t* expected;
  } cases[] = {
      {{0, 1, 1, 0, 0, 0}, u"2024/05/01 13:45:07 cat.jpg(1920*1080*24)"},
      {{1, 1, 1, 0, 0, 0}, u"2024/05/01 13:45:07 C:\\Pics\\cat.jpg(1920*1080*24)"},
      {{0, 0, 0, 0, 0, 0}, u"cat.jpg"},
      {{1, 0, 0, 0, 0, 0}, u"C:\\Pics\\cat.jpg"},
      {{0, 1, 0, 0, 0, 0}, u"2024/05/01 13:45:07 cat.jpg"},
      {{0, 0, 2, 0, 0, 0}, u"cat.jpg(1920*1080*24)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.expected));
    EXPECT_EQ(BuildInfoText(path, c.options, now, size), c.expected);
  }
}

TEST(BuildInfoText, TellsWhenWithWhatAndWhereBeforeTheName) {
  const LocalTime now{2024, 5, 1, 13, 45, 7};
  PictureInfo photo{6000, 4000, 24};
  photo.facts.taken = LocalDateTime{2008, 1, 22, 3, 28, 22};
  photo.facts.camera = u"Canon EOS 350D";
  photo.facts.place = u"京都市, 日本";
  PictureInfo bare{640, 480, 24};
  bare.facts.fileWritten = LocalDateTime{2021, 11, 3, 9, 5, 0};
  PictureInfo nothing{640, 480, 24};
  struct Case {
    InfoTextOptions options;
    const PictureInfo* picture;
    const char16_t* expected;
  } cases[] = {
      {{0, 0, 1, 1, 1, 1},
       &photo,
       u"2008/01/22 03:28:22 Canon EOS 350D 京都市, 日本 Blinds.jpg(6000*4000*24)"},
      {{0, 1, 0, 1, 0, 0}, &photo, u"2024/05/01 13:45:07 2008/01/22 03:28:22 Blinds.jpg"},
      {{0, 0, 0, 0, 1, 0}, &photo, u"Canon EOS 350D Blinds.jpg"},
      {{0, 0, 0, 0, 0, 1}, &photo, u"京都市, 日本 Blinds.jpg"},
      // The file's last write stands in for a photo without a date, in brackets.
      {{0, 0, 0, 1, 1, 1}, &bare, u"[2021/11/03 09:05:00] Blinds.jpg"},
      // Nothing known: the items are left out, never shown empty.
      {{0, 0, 0, 1, 1, 1}, &nothing, u"Blinds.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.expected));
    EXPECT_EQ(BuildInfoText(u"C:\\Pics\\Blinds.jpg", c.options, now, *c.picture), c.expected);
  }
}

TEST(BuildInfoText, NameAfterDriveColonAndPaddedDate) {
  InfoTextOptions options{0, 1, 1, 0, 0, 0};
  EXPECT_EQ(BuildInfoText(u"D:photo.png", options, LocalTime{987, 12, 9, 0, 0, 0}, PictureInfo{0, 0, 0}),
            u"0987/12/09 00:00:00 photo.png(0*0*0)");
}

TEST(InfoFont, MapsFontStyle) {
  struct Case {
    int32_t style;
    bool bold, italic;
  } cases[] = {{0, false, false}, {1, false, true},  {2, true, false},
               {3, true, true},   {4, false, false}, {-1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    FontSpec f = InfoFont(u"ＭＳ Ｐゴシック", 12, 0x00FF00, c.style, true);
    EXPECT_EQ(f.bold, c.bold);
    EXPECT_EQ(f.italic, c.italic);
    EXPECT_EQ(f.name, u"ＭＳ Ｐゴシック");
    EXPECT_EQ(f.sizePoints, 12);
    EXPECT_EQ(f.color, 0x00FF00u);
    FontSpec plain = InfoFont(u"x", 12, 0, c.style, false);
    EXPECT_FALSE(plain.bold || plain.italic);
  }
}

TEST(BelowPictureTextStart, KeepsTheLineInsideTheArea) {
  struct Case {
    Rect image;
    int pictureHeight, lineHeight;
    Point start;
  } cases[] = {
      {{10, 20, 110, 120}, 100, 16, {10, 120}},
      {{0, 600, 100, 752}, 152, 16, {0, 752}},   // exactly the last line
      {{0, 700, 100, 768}, 68, 16, {0, 752}},    // reaches the bottom: written over the picture
      {{0, 0, 100, 768}, 768, -16, {0, 752}},    // height given with a sign
      {{-20, 0, 1940, 768}, 768, 29, {0, 739}},  // a picture cut on both sides: the line starts at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.y);
    EXPECT_EQ(BelowPictureTextStart(c.image, c.pictureHeight, 768, c.lineHeight), c.start);
  }
}

TEST(CornerTextPosition, FourCorners) {
  const Size picture{300, 200}, text{80, 16};
  struct Case {
    int32_t pos;
    Point at;
  } cases[] = {{1, {0, 0}}, {2, {220, 0}}, {3, {220, 184}}, {4, {0, 184}}, {7, {0, 184}}, {-3, {0, 184}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    EXPECT_EQ(CornerTextPosition(c.pos, picture, text), c.at);
  }
}

}  // namespace
}  // namespace glimm

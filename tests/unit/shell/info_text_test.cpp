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
      {{0, 1, 1}, u"2024/05/01 13:45:07 cat.jpg(1920*1080*24)"},
      {{1, 1, 1}, u"2024/05/01 13:45:07 C:\\Pics\\cat.jpg(1920*1080*24)"},
      {{0, 0, 0}, u"cat.jpg"},
      {{1, 0, 0}, u"C:\\Pics\\cat.jpg"},
      {{0, 1, 0}, u"2024/05/01 13:45:07 cat.jpg"},
      {{0, 0, 2}, u"cat.jpg(1920*1080*24)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.expected));
    EXPECT_EQ(BuildInfoText(path, c.options, now, size), c.expected);
  }
}

TEST(BuildInfoText, NameAfterDriveColonAndPaddedDate) {
  InfoTextOptions options{0, 1, 1};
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

TEST(BelowPictureTextY, KeepsTheLineInsideTheArea) {
  struct Case {
    Rect image;
    int pictureHeight, fontHeight, y;
  } cases[] = {
      {{10, 20, 110, 120}, 100, 16, 120},
      {{0, 600, 100, 752}, 152, 16, 752},  // exactly the last line
      {{0, 700, 100, 768}, 68, 16, 752},   // reaches the bottom: written over the picture
      {{0, 0, 100, 768}, 768, -16, 752},   // font height given with a sign
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(BelowPictureTextY(c.image, c.pictureHeight, 768, c.fontHeight), c.y);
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

#include <gtest/gtest.h>

#include "core/random.h"
#include "core/text.h"

namespace glimm {
namespace {

TEST(TextTest, Utf8RoundTripKeepsJapaneseAndAstralCharacters) {
  const char* samples[] = {"", "abc", "ＭＳ ゴシック", "C:\\写真\\猫.jpg", "emoji 😀 folder"};
  for (const char* s : samples) {
    SCOPED_TRACE(s);
    EXPECT_EQ(StringToUtf8(Utf8ToString(s)), s);
  }
  EXPECT_EQ(Utf8ToString("😀").size(), 2u);
  EXPECT_EQ(Utf8ToString("\xff"), String(1, char16_t{0xFFFD}));
}

TEST(TextTest, PathPartsFollowWindowsSeparators) {
  EXPECT_EQ(ExtractFileName(u"C:\\Pics\\cat.jpg"), u"cat.jpg");
  EXPECT_EQ(ExtractFileName(u"C:cat.jpg"), u"cat.jpg");
  EXPECT_EQ(ExtractFilePath(u"C:\\Pics\\cat.jpg"), u"C:\\Pics\\");
  EXPECT_EQ(ExtractFileDir(u"C:\\Pics\\cat.jpg"), u"C:\\Pics");
  EXPECT_EQ(ExtractFileDir(u"C:\\cat.jpg"), u"C:\\");
  EXPECT_EQ(ExtractFileExt(u"C:\\a.b\\name"), u"");
  EXPECT_EQ(ExtractFileExt(u"C:\\a\\name.tar.GZ"), u".GZ");
  EXPECT_EQ(ChangeFileExt(u"C:\\x\\Glimm64S.scr", u".ini"), u"C:\\x\\Glimm64S.ini");
  EXPECT_EQ(IncludeTrailingBackslash(u"C:\\x"), u"C:\\x\\");
  EXPECT_EQ(IncludeTrailingBackslash(u"C:\\x\\"), u"C:\\x\\");
}

TEST(TextTest, CaseFoldingTouchesOnlyLetters) {
  EXPECT_EQ(AsciiUpper(u".jpeg"), u".JPEG");
  EXPECT_EQ(AsciiUpper(u".ｊｐｇ"), u".ｊｐｇ");
  EXPECT_TRUE(EqualsIgnoreCase(u"ImgSaver", u"IMGSAVER"));
  EXPECT_FALSE(EqualsIgnoreCase(u"ImgSaver", u"ImgSave"));
  EXPECT_EQ(Trim(u"  a b \t"), u"a b");
}

TEST(RandomTest, SameSeedSameSequenceAndValuesUse31Bits) {
  Random a(42), b(42), c(43);
  bool differs = false;
  int32_t maxSeen = 0;
  for (int i = 0; i < 10000; ++i) {
    int32_t va = a.Next();
    ASSERT_EQ(va, b.Next());
    ASSERT_GE(va, 0);
    maxSeen = std::max(maxSeen, va);
    if (va != c.Next()) differs = true;
  }
  EXPECT_TRUE(differs);
  EXPECT_GT(maxSeen, 1 << 30);  // well beyond the 15 bits of the C runtime's rand
}

TEST(RandomTest, BelowIsRoughlyUniform) {
  Random r(7);
  int counts[5] = {};
  for (int i = 0; i < 50000; ++i) ++counts[r.Below(5)];
  for (int c : counts) EXPECT_NEAR(c, 10000, 600);
}

}  // namespace
}  // namespace glimm

/*
 * Checks the key name chosen for a field number, the resource query path built from it, and the
 * line that shows a version text.
 */
#include "shell/version_fields.h"

#include <gtest/gtest.h>

namespace glimm {
namespace {

TEST(VersionFieldsTest, EveryFieldNumberMapsToItsKey) {
  struct Case {
    int field;
    const char16_t* key;
  };
  // The last three numbers lie outside 0 to 11 and fall back to ProductVersion, the key of field
  // 6.
  const Case cases[] = {
      {0, u"CompanyName"},     {1, u"FileDescription"},  {2, u"FileVersion"},       {3, u"InternalName"},
      {4, u"LegalCopyright"},  {5, u"OriginalFilename"}, {6, u"ProductVersion"},    {7, u"ProductName"},
      {8, u"Comments"},        {9, u"LegalTrademarks"},  {10, u"PrivateBuild"},     {11, u"SpecialBuild"},
      {12, u"ProductVersion"}, {-1, u"ProductVersion"},  {1000, u"ProductVersion"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(VersionFieldKey(c.field), StringView(c.key));
  }
}

// 0411 is Japanese and 03a4 is code page 932 in hexadecimal; the comparison is case sensitive.
TEST(VersionFieldsTest, QueryPathUsesTheLowerCaseJapaneseBlock) {
  EXPECT_EQ(VersionQueryPath(2), u"\\StringFileInfo\\041103a4\\FileVersion");
  EXPECT_EQ(VersionQueryPath(8), u"\\StringFileInfo\\041103a4\\Comments");
}

TEST(VersionFieldsTest, VersionLineHasFiveSpacesBeforeTheWord) {
  EXPECT_EQ(VersionLine(u"3.0.0.0"), u"     Version 3.0.0.0");
  // An unreadable resource leaves the prefix alone.
  EXPECT_EQ(VersionLine(u""), u"     Version ");
}

}  // namespace
}  // namespace glimm

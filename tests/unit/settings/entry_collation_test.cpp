/*
 * Checks how list entries are ordered and when two of them count as the same. EntryList is tested
 * through its sorted order and its Contains lookup, and the portable comparison and case folding
 * are tested directly. The scripts covered include Latin, Greek, Cyrillic and full-width letters,
 * since file names may hold any of them.
 */
#include "settings/entry_collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "settings/list_page_model.h"

namespace glimm {
namespace {

std::vector<String> Strings(std::initializer_list<const char16_t*> items) {
  std::vector<String> out;
  for (const char16_t* item : items) out.emplace_back(item);
  return out;
}

// A sorted list box puts punctuation before digits and digits before letters, and ignores
// letter case; an upper-cased ordinal order put '\', '_', '[', ']' and '^' after the letters.
TEST(EntryCollationTest, SortedListPutsSymbolsBeforeDigitsBeforeLetters) {
  // The comparison runs over the whole path. "C:\Fotos2\a.jpg" comes last because its ninth
  // character is '2', and the backslash in the other paths sorts before digits.
  EntryList list;
  list.Assign(Strings({u"C:\\Fotos\\zebra.jpg", u"C:\\Fotos2\\a.jpg", u"C:\\Fotos\\_intro.jpg",
                       u"C:\\Fotos\\Apple.jpg", u"C:\\Fotos\\^top.jpg", u"C:\\Fotos\\[2019].jpg",
                       u"C:\\Fotos\\]x.jpg", u"C:\\Fotos\\7.jpg", u"C:\\Fotos\\banana.jpg"}));
  list.SetSorted(true);
  EXPECT_EQ(list.Items(), Strings({u"C:\\Fotos\\[2019].jpg", u"C:\\Fotos\\]x.jpg", u"C:\\Fotos\\^top.jpg",
                                   u"C:\\Fotos\\_intro.jpg", u"C:\\Fotos\\7.jpg", u"C:\\Fotos\\Apple.jpg",
                                   u"C:\\Fotos\\banana.jpg", u"C:\\Fotos\\zebra.jpg", u"C:\\Fotos2\\a.jpg"}));
}

TEST(EntryCollationTest, PortableOrderIsTotalAndIgnoresCaseFirst) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int sign;
  } cases[] = {
      {u"a", u"B", -1}, {u"B", u"a", 1},    {u"ab", u"AB", 1},  {u"AB", u"ab", -1},
      {u"a", u"a", 0},  {u"a_", u"ab", -1}, {u"a1", u"aa", -1}, {u"a", u"a.", -1},
      {u"é", u"É", 1},  {u"Ω", u"α", 1},    {u"ж", u"Ж", 1},    {u"ｂ", u"Ａ", 1},
  };
  // Case matters only as a tie-break: "B" follows "a" because b follows a, while "ab" and "AB" are
  // equal when folded and the upper-case one then comes first.
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.a) + " / " + StringToUtf8(c.b));
    // Only the sign is defined, so the result is reduced to -1, 0 or 1 before comparing; a result
    // of 5 becomes 1 - 0 = 1.
    const int result = PortableCompareEntries(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
  }
}

TEST(EntryCollationTest, AlreadyListedIgnoresCaseInEveryScript) {
  EntryList list;
  // Folding must not go further than case: "Uber" without the umlaut and a look-alike letter from
  // another script are different names.
  list.Assign(Strings({u"C:\\Bilder\\Über.JPG", u"C:\\Φωτο\\Ελλάδα.png", u"C:\\Фото\\Москва.jpg",
                       u"C:\\ＡＢ\\x.png", u"C:\\Ÿ\\Ĳssel.gif"}));
  struct Case {
    const char16_t* name;
    bool listed;
  } cases[] = {
      {u"c:\\bilder\\über.jpg", true},  {u"C:\\BILDER\\ÜBER.JPG", true}, {u"C:\\ΦΩΤΟ\\ΕΛΛΆΔΑ.PNG", true},
      {u"c:\\φωτο\\ελλάδα.png", true},  {u"C:\\ФОТО\\МОСКВА.JPG", true}, {u"c:\\фото\\москва.jpg", true},
      {u"C:\\ａｂ\\X.PNG", true},       {u"c:\\ÿ\\ĳssel.GIF", true},     {u"C:\\Bilder\\Uber.jpg", false},
      {u"C:\\Фото\\Mосква.jpg", false},  // a Latin M is not a Cyrillic М
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.name));
    EXPECT_EQ(list.Contains(c.name), c.listed);
  }
}

TEST(EntryCollationTest, PortableFoldCasePairsUpperAndLowerCase) {
  const std::pair<char16_t, char16_t> pairs[] = {
      {u'A', u'a'}, {u'Z', u'z'}, {u'À', u'à'}, {u'Þ', u'þ'}, {u'Ā', u'ā'},   {u'Ł', u'ł'},
      {u'Ž', u'ž'}, {u'Ÿ', u'ÿ'}, {u'Ά', u'ά'}, {u'Ώ', u'ώ'}, {u'Α', u'α'},   {u'Ω', u'ω'},
      {u'Ѐ', u'ѐ'}, {u'Я', u'я'}, {u'Ѣ', u'ѣ'}, {u'Ӂ', u'ӂ'}, {u'Ａ', u'ａ'}, {u'Ｚ', u'ｚ'},
  };
  for (const auto& [upper, lower] : pairs) {
    SCOPED_TRACE(static_cast<int>(upper));
    EXPECT_EQ(PortableFoldCase(upper), PortableFoldCase(lower));
    // Folding goes towards lower case, so lower-case letters must map to themselves.
    EXPECT_EQ(PortableFoldCase(lower), lower);
  }
  // The signs × and ÷ sit among the accented Latin letters, 0x20 apart like the pairs around them,
  // so folding by a plain offset would wrongly turn one into the other.
  for (char16_t unchanged : {u'×', u'÷', u'1', u'_', u'ア', u'漢'})
    EXPECT_EQ(PortableFoldCase(unchanged), unchanged);
}

}  // namespace
}  // namespace glimm

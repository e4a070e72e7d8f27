/*
 * Checks the list files, which hold one entry per line, at the level of bytes. Writing must end
 * every entry with CR LF, while reading accepts other line ends too. The encoding is the ANSI code
 * page or UTF-8 with a mark; which one is written depends on the entries and on the file that is
 * already there.
 */
#include "settings/list_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "core/text_encoding.h"

namespace glimm {
namespace {

using test::TempFolder;

TEST(ListFilesTest, WritesOneLinePerEntryEachEndedByCrLf) {
  // A line break inside an entry would split it in two on reading, so both of its characters
  // become blanks: "a\r\nb" is written as "a", two blanks and "b".
  const struct {
    const char* name;
    std::vector<String> lines;
    std::string bytes;
  } cases[] = {
      {"empty list gives an empty file", {}, ""},
      {"one entry", {u"C:\\a.jpg"}, "C:\\a.jpg\r\n"},
      {"order kept", {u"C:\\b.jpg", u"C:\\a.jpg", u"D:\\c.png"}, "C:\\b.jpg\r\nC:\\a.jpg\r\nD:\\c.png\r\n"},
      {"empty entry kept", {u"x", u"", u"y"}, "x\r\n\r\ny\r\n"},
      {"line break inside an entry", {u"a\r\nb"}, "a  b\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    String error;
    ASSERT_TRUE(WriteListFile(folder.File("ImgSlst1.lst"), c.lines, &error)) << StringToUtf8(error);
    EXPECT_EQ(folder.Get("ImgSlst1.lst"), c.bytes);
  }
}

TEST(ListFilesTest, ReadsLinesWhateverTheLineEnds) {
  // A line break ends a line and does not open a new one, so "a\r\nb\r\n" has two entries, whereas
  // an empty line in between counts as an entry.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<String> lines;
  } cases[] = {
      {"CR LF", "a\r\nb\r\n", {u"a", u"b"}},
      {"last line without break", "a\r\nb", {u"a", u"b"}},
      {"LF only", "a\nb\n", {u"a", u"b"}},
      {"CR only", "a\rb\r", {u"a", u"b"}},
      {"empty line inside", "a\r\n\r\nb\r\n", {u"a", u"", u"b"}},
      {"blanks are kept", "  C:\\x y.jpg \r\n", {u"  C:\\x y.jpg "}},
      {"empty file", "", {}},
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "C:\\\xE5\x86\x99\xE7\x9C\x9F\r\n",
       {u"C:\\写真"}},
      {"mark alone", "\xEF\xBB\xBF", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Put("ImgSlst2.lst", c.bytes);
    EXPECT_EQ(ReadListFile(folder.File("ImgSlst2.lst")), c.lines);
  }
}

TEST(ListFilesTest, AMissingFileIsAnEmptyList) {
  TempFolder folder;
  EXPECT_TRUE(ReadListFile(folder.File("ImgSlst3.lst")).empty());
}

class ListFilesCodePageTest : public ::testing::Test {
 protected:
  // Fixes the code page so the expected bytes do not depend on the machine. TearDown resets it,
  // since the setting outlives the fixture.
  void SetUp() override { SetAnsiCodePageForTesting(28591); }
  void TearDown() override { SetAnsiCodePageForTesting(0); }
  TempFolder folder;
};

TEST_F(ListFilesCodePageTest, EntriesOutsideTheCodePageAreWrittenAsUtf8AndReadBack) {
  // The é of the first entry would fit the code page, but the second entry does not, and the file
  // has one encoding for all lines. The last character also lies beyond 16 bits and needs a
  // surrogate pair.
  const std::vector<String> lines = {u"C:\\Caf\u00E9\\a.jpg", u"C:\\写真\\\U0001F600.png"};
  ASSERT_TRUE(WriteListFile(folder.File("ImgSlst1.lst"), lines, nullptr));
  EXPECT_EQ(folder.Get("ImgSlst1.lst").substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(ReadListFile(folder.File("ImgSlst1.lst")), lines);
}

TEST_F(ListFilesCodePageTest, EntriesThatFitStayInTheCodePageUnlessTheFileHadAMark) {
  const std::vector<String> lines = {u"C:\\Caf\u00E9.jpg"};
  ASSERT_TRUE(WriteListFile(folder.File("plain.lst"), lines, nullptr));
  EXPECT_EQ(folder.Get("plain.lst"), "C:\\Caf\xE9.jpg\r\n");
  // A mark in the existing file decides for UTF-8, so the writer must look at the old file before
  // replacing it. The same é is \xE9 above and \xC3\xA9 here.
  folder.Put("marked.lst", "\xEF\xBB\xBFold\r\n");
  ASSERT_TRUE(WriteListFile(folder.File("marked.lst"), lines, nullptr));
  EXPECT_EQ(folder.Get("marked.lst"),
            "\xEF\xBB\xBF"
            "C:\\Caf\xC3\xA9.jpg\r\n");
}

TEST(ListFilesTest, AReadOnlyListFileIsReportedAndKept) {
  TempFolder folder;
  folder.Put("ImgSlst1.lst", "old\r\n");
  // Takes write permission from the file but not from its folder. A writer that renamed a new file
  // into place would still succeed, so this also demands that the file's own mode is respected.
  chmod((folder.path() / "ImgSlst1.lst").c_str(), 0444);
  String error;
  EXPECT_FALSE(WriteListFile(folder.File("ImgSlst1.lst"), {u"new"}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(folder.Get("ImgSlst1.lst"), "old\r\n");
}

}  // namespace
}  // namespace glimm

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/text_encoding.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

using test::TempFolder;

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

struct BadInputCase {
  const char* name;
  std::string bytes;
  bool goodPartReadable = true;  // false where the whole file decodes as something else
};

std::string Garbage(size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(generator() & 0xFF);
  return out;
}

// Whatever surrounds it, a well-formed section after the bad part is still read, and what cannot
// be read gives the default.
TEST(IniFileBadInputTest, UnreadablePartsGiveDefaultsWithoutCrashing) {
  const std::string good = "\r\n[ImgSaver]\r\njikan=9\r\n";
  const BadInputCase cases[] = {
      {"binary garbage", Garbage(64 * 1024, 1) + good},
      {"garbage with zero bytes and brackets", std::string("\0[\0]\0=\0\r\n[", 10) + Garbage(4096, 2) + good},
      {"ten megabyte line", std::string(10 * 1024 * 1024, 'x') + good},
      {"ten megabyte value",
       "[ImgSaver]\r\nFontName=" + std::string(10 * 1024 * 1024, 'y') + "\r\njikan=9\r\n"},
      {"invalid UTF-8 next to valid", "[ImgSaver]\r\nFontName=\xE9t\xC3\xA9\xFF\r\njikan=9\r\n"},
      {"UTF-8 mark then stray bytes", "\xEF\xBB\xBF\xFE\xFF\x80" + good},
      {"UTF-16 mark over 8-bit text", "\xFF\xFE" + good, false},
  };
  for (const BadInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    const IniFile ini = IniFile::FromBytes(Bytes(c.bytes));
    EXPECT_EQ(ini.ReadInteger(u"ImgSaver", u"missing", 5), 5);
    EXPECT_EQ(ini.ReadString(u"Nowhere", u"k", u"d"), u"d");
    if (c.goodPartReadable) {
      EXPECT_EQ(ini.ReadInteger(u"ImgSaver", u"jikan", 5), 9);
    }
    const IniFile again = IniFile::FromBytes(ini.ToBytes());  // what it writes back reads the same
    EXPECT_EQ(again.ReadInteger(u"ImgSaver", u"jikan", 5), ini.ReadInteger(u"ImgSaver", u"jikan", 5));
  }
}

TEST(IniFileBadInputTest, AByteOrderMarkAloneIsAnEmptyFileInThatEncoding) {
  const struct {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
  } cases[] = {
      {"UTF-8", "\xEF\xBB\xBF", TextEncoding::Utf8Bom},
      {"UTF-16 LE", "\xFF\xFE", TextEncoding::Utf16LeBom},
      {"UTF-16 BE", "\xFE\xFF", TextEncoding::Utf16BeBom},
      {"UTF-16 LE with an odd byte", "\xFF\xFE\x41", TextEncoding::Utf16LeBom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile ini = IniFile::FromBytes(Bytes(c.bytes));
    EXPECT_EQ(ini.Encoding(), c.encoding);
    EXPECT_EQ(ini.ReadInteger(u"S", u"k", 3), 3);
    ini.WriteInteger(u"S", u"k", 4);
    const IniFile again = IniFile::FromBytes(ini.ToBytes());
    EXPECT_EQ(again.Encoding(), c.encoding);
    EXPECT_EQ(again.ReadInteger(u"S", u"k", 3), 4);
  }
}

TEST(IniFileBadInputTest, ManyRepeatedSectionsAreAllIgnored) {
  std::string text = "[S]\r\nk=first\r\n";
  for (int i = 0; i < 100000; ++i)
    text += (i % 2 ? "[s]\r\nk=" : "[T" + std::to_string(i) + "]\r\nk=") + std::to_string(i) + "\r\n";
  const IniFile ini = IniFile::FromBytes(Bytes(text));
  EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"first");
  EXPECT_EQ(ini.ReadString(u"T99998", u"k", u""), u"99998");
}

TEST(IniFileUpdateTest, WritesTheFileAndReadsItBack) {
  TempFolder folder;
  const String path = folder.File("Glimm64S.ini");
  IniFile ini = IniFile::Load(path);  // absent: an empty object
  EXPECT_EQ(ini.ReadInteger(u"ImgSaver", u"jikan", 5), 5);
  ini.WriteInteger(u"ImgSaver", u"jikan", 12);
  String error;
  ASSERT_TRUE(ini.UpdateFile(&error)) << StringToUtf8(error);
  EXPECT_EQ(folder.Get("Glimm64S.ini"), "[ImgSaver]\r\njikan=12\r\n\r\n");
  EXPECT_EQ(IniFile::Load(path).ReadInteger(u"ImgSaver", u"jikan", 5), 12);
  EXPECT_EQ(folder.Entries().size(), 1u) << "no temporary file is left behind";
}

TEST(IniFileUpdateTest, BackslashesInPathsAreSeparators) {
  TempFolder folder;
  String path = folder.Name() + u"\\sub.ini";
  IniFile ini = IniFile::Load(path);
  ini.WriteString(u"S", u"k", u"v");
  ASSERT_TRUE(ini.UpdateFile(nullptr));
  EXPECT_EQ(folder.Get("sub.ini"), "[S]\r\nk=v\r\n\r\n");
}

TEST(IniFileUpdateTest, AReadOnlyFileIsLeftAsItWas) {
  TempFolder folder;
  const std::string original = "[ImgSaver]\r\n; kept\r\njikan=3\r\n";
  folder.Put("ro.ini", original);
  chmod((folder.path() / "ro.ini").c_str(), 0444);
  IniFile ini = IniFile::Load(folder.File("ro.ini"));
  EXPECT_EQ(ini.ReadInteger(u"ImgSaver", u"jikan", 5), 3);
  ini.WriteInteger(u"ImgSaver", u"jikan", 8);
  String error;
  EXPECT_FALSE(ini.UpdateFile(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error.find(u"ro.ini"), String::npos) << StringToUtf8(error);
  EXPECT_EQ(folder.Get("ro.ini"), original);
  EXPECT_EQ(folder.Entries().size(), 1u);
}

TEST(IniFileUpdateTest, AFolderThatCannotBeWrittenReportsAnError) {
  TempFolder folder;
  IniFile ini = IniFile::Load(folder.File("missing-folder/x.ini"));
  ini.WriteInteger(u"S", u"k", 1);
  String error;
  EXPECT_FALSE(ini.UpdateFile(&error));
  EXPECT_FALSE(error.empty());
}

TEST(IniFileUpdateTest, AnObjectWithoutFileCannotBeWritten) {
  IniFile ini = IniFile::FromBytes(Bytes("[S]\r\nk=1\r\n"));
  String error;
  EXPECT_FALSE(ini.UpdateFile(&error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace glimm

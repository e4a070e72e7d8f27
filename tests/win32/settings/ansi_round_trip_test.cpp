/*
 * Checks which encoding INI and list files are written in, and that their text reads back
 * unchanged. Most tests set the ANSI code page to 1252 or 932, write through the settings or list
 * functions, then compare raw bytes as well as reloaded values. Text that fits the code page stays
 * in it, other text moves the file to UTF-8 with a mark, and a UTF-16 file stays UTF-16. The
 * chosen code page outlasts the call that sets it, so it has to be put back to 0 afterwards.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/text_encoding.h"
#include "settings/list_files.h"
#include "settings/settings_store.h"
#include "settings/settings_table.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

using test::TempFolder;

const std::string kUtf8Bom = "\xEF\xBB\xBF";

// Runs each test with 1252 as the ANSI code page. TearDown also runs after a failed assertion, so
// the setting does not reach later tests.
class WesternCodePageTest : public ::testing::Test {
 protected:
  void SetUp() override { SetAnsiCodePageForTesting(1252); }
  void TearDown() override { SetAnsiCodePageForTesting(0); }
  TempFolder folder;
};

TEST_F(WesternCodePageTest, TextThatFitsStaysAnsiAndTheRestBecomesUtf8) {
  const struct {
    const char* name;
    String value;
    // Compared in full, so the mark, the line ends and the blank line after the section count too.
    std::string bytes;  // the whole file
  } cases[] = {
      {"Latin letter", u"Caf\u00E9", "[ImgSaver]\r\nFontName=Caf\xE9\r\n\r\n"},
      {"euro sign of the code page", u"\u20AC", "[ImgSaver]\r\nFontName=\x80\r\n\r\n"},
      {"Japanese font name", u"ＭＳ ゴシック",
       kUtf8Bom + "[ImgSaver]\r\nFontName=\xEF\xBC\xAD\xEF\xBC\xB3 "
                  "\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF\r\n\r\n"},
      {"emoji in a folder", u"C:\\Users\\A\\\U0001F600",
       kUtf8Bom + "[ImgSaver]\r\nFontName=C:\\Users\\A\\\xF0\x9F\x98\x80\r\n\r\n"},
      {"letter with only a best-fit look-alike", u"\u0101",
       kUtf8Bom + "[ImgSaver]\r\nFontName=\xC4\x81\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const String path = folder.File(u"Glimm64S.ini");
    // Each case must begin without a file: a UTF-8 mark left by an earlier case would keep the
    // next file in UTF-8 even when its text fits the code page.
    DeleteFileW(reinterpret_cast<const wchar_t*>(path.c_str()));
    IniFile ini = IniFile::Load(path);
    // Changes only the object in memory; the file appears with UpdateFile.
    ini.WriteString(u"ImgSaver", u"FontName", c.value);
    String error;
    ASSERT_TRUE(ini.UpdateFile(&error)) << StringToUtf8(error);
    EXPECT_EQ(folder.Get(u"Glimm64S.ini"), c.bytes);
    EXPECT_EQ(IniFile::Load(path).ReadString(u"ImgSaver", u"FontName", u""), c.value);
  }
}

TEST_F(WesternCodePageTest, AnAnsiFileOfAnotherProgramKeepsItsEncodingUntilATextNeedsMore) {
  folder.Put(u"Glimm64S.ini", "[ImgSaver]\r\nWorkFolder=C:\\Bilder\\Caf\xE9\r\n");
  const String path = folder.File(u"Glimm64S.ini");
  SaverSettings settings;
  SharedParams params;
  LoadSaverSettings(path, settings, params, 800, 600);
  EXPECT_EQ(settings.WorkFolder, u"C:\\Bilder\\Caf\u00E9");
  ASSERT_TRUE(SaveSharedParams(path, settings, params, nullptr));
  // rfind with position 0 matches only at the very start, so the check also fails if a mark comes
  // before the section.
  EXPECT_EQ(folder.Get(u"Glimm64S.ini").rfind("[ImgSaver]\r\nWorkFolder=C:\\Bilder\\Caf\xE9\r\n", 0), 0u)
      << "no mark, the folder in the code page";

  // The dialog stores the default Japanese font name: the file switches to UTF-8 with a mark and
  // keeps the folder name intact.
  IniFile ini = IniFile::Load(path);
  SaverSettings dialog;
  // Fills dialog from the file first, so the write that follows puts the same folder back beside
  // the font name.
  ReadSaverSettingsForDialog(ini, path, dialog);
  WriteSaverSettingsFromDialog(ini, dialog);
  ASSERT_TRUE(ini.UpdateFile(nullptr));
  EXPECT_EQ(folder.Get(u"Glimm64S.ini").substr(0, 3), kUtf8Bom);
  SaverSettings again;
  LoadSaverSettings(path, again, params, 800, 600);
  EXPECT_EQ(again.WorkFolder, u"C:\\Bilder\\Caf\u00E9");
  EXPECT_EQ(again.FontName, u"ＭＳ ゴシック");

  // Once marked, the file stays UTF-8 even when every text would fit again.
  ASSERT_TRUE(SaveSharedParams(path, again, params, nullptr));
  EXPECT_EQ(folder.Get(u"Glimm64S.ini").substr(0, 3), kUtf8Bom);
}

TEST_F(WesternCodePageTest, AUtf16FileIsWrittenBackAsUtf16) {
  const std::u16string text = u"\uFEFF[ImgSaver]\r\nFontName=ＭＳ ゴシック\r\n";
  folder.Put(u"Glimm64S.ini", std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  const String path = folder.File(u"Glimm64S.ini");
  SaverSettings settings;
  SharedParams params;
  LoadSaverSettings(path, settings, params, 800, 600);
  EXPECT_EQ(settings.FontName, u"ＭＳ ゴシック");
  ASSERT_TRUE(SaveSharedParams(path, settings, params, nullptr));
  EXPECT_EQ(folder.Get(u"Glimm64S.ini").substr(0, 2), "\xFF\xFE");
  const IniFile ini = IniFile::Load(path);
  EXPECT_EQ(ini.Encoding(), TextEncoding::Utf16LeBom);
  EXPECT_EQ(ini.ReadString(u"ImgSaver", u"FontName", u""), u"ＭＳ ゴシック");
  // The source file had no Parm1 section, so the 90 can only come from the save. The fallback 0
  // would reveal a missing entry.
  EXPECT_EQ(ini.ReadInteger(u"Parm1", u"JpgQuality", 0), 90);
}

TEST_F(WesternCodePageTest, ListFilesFollowTheSameRule) {
  const std::vector<String> western = {u"C:\\Bilder\\Caf\u00E9.jpg", u"D:\\x.png"};
  ASSERT_TRUE(WriteListFile(folder.File(u"ImgSlst1.lst"), western, nullptr));
  // One byte, E9, for the accented letter and no mark: the list is in code page 1252.
  EXPECT_EQ(folder.Get(u"ImgSlst1.lst"), "C:\\Bilder\\Caf\xE9.jpg\r\nD:\\x.png\r\n");
  EXPECT_EQ(ReadListFile(folder.File(u"ImgSlst1.lst")), western);

  // Neither path fits 1252. The emoji also lies outside the 16-bit range, so its surrogate pair
  // has to survive the way through UTF-8 and back.
  const std::vector<String> japanese = {u"C:\\写真\\桜.jpg", u"C:\\\U0001F600\\a.png"};
  ASSERT_TRUE(WriteListFile(folder.File(u"ImgSlst2.lst"), japanese, nullptr));
  EXPECT_EQ(folder.Get(u"ImgSlst2.lst").substr(0, 3), kUtf8Bom);
  EXPECT_EQ(ReadListFile(folder.File(u"ImgSlst2.lst")), japanese);
}

// The counterpart of the Japanese case under 1252: the same font name fits code page 932, so the
// file gets no mark and each full-width character takes two bytes.
TEST(JapaneseCodePageTest, TheJapaneseFontNameStaysInTheCodePage) {
  SetAnsiCodePageForTesting(932);
  TempFolder folder;
  const String path = folder.File(u"Glimm64S.ini");
  IniFile ini = IniFile::Load(path);
  ini.WriteString(u"ImgSaver", u"FontName", u"ＭＳ ゴシック");
  ASSERT_TRUE(ini.UpdateFile(nullptr));
  EXPECT_EQ(folder.Get(u"Glimm64S.ini"),
            "[ImgSaver]\r\nFontName=\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E\r\n\r\n");
  EXPECT_EQ(IniFile::Load(path).ReadString(u"ImgSaver", u"FontName", u""), u"ＭＳ ゴシック");
  SetAnsiCodePageForTesting(0);
}

// Runs under whatever code page the system has, so it compares values and not bytes.
TEST(SystemCodePageTest, AnyTextReadsBackUnchanged) {
  TempFolder folder;
  const String path = folder.File(u"Glimm64S.ini");
  const String values[] = {u"plain", u"Caf\u00E9", u"ＭＳ ゴシック", u"C:\\\U0001F600\\写真"};
  for (const String& value : values) {
    SCOPED_TRACE(StringToUtf8(value));
    // The file is kept between values, so each later one is written over whatever encoding the
    // earlier ones left.
    IniFile ini = IniFile::Load(path);
    ini.WriteString(u"ImgSaver", u"LastFolder", value);
    ASSERT_TRUE(ini.UpdateFile(nullptr));
    EXPECT_EQ(IniFile::Load(path).ReadString(u"ImgSaver", u"LastFolder", u""), value);
  }
}

}  // namespace
}  // namespace glimm

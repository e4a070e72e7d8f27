/*
 * Checks how INI and list files are read and replaced when Windows refuses access, and the folder
 * and file helpers beside them. The faults are real ones: a read-only attribute, or a handle
 * opened without sharing and held for a scope. A refused write must return false with an error
 * text, and the tests then look at the old content or at the folder listing. Where content is
 * compared after a lock, the lock's scope has to end first, because it would block that read too.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/ini_file.h"
#include "settings/list_files.h"
#include "settings/settings_platform.h"
#include "settings/settings_store.h"
#include "core/wide_win32.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

using test::TempFolder;

// Another program holding the file open without sharing it.
class ExclusiveLock {
 public:
  // Share mode 0 makes other opens of the file fail, even within this process, until the handle is
  // closed. The file must already exist; held() tells whether the lock was obtained.
  explicit ExclusiveLock(const String& path)
      : handle_(CreateFileW(WidePtr(path), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                            nullptr)) {}
  ~ExclusiveLock() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  // A copy would close the same handle a second time.
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// jikan=9 differs from the default of 5, so the loaded value shows whether the file was read.
const std::string kOriginal = "[ImgSaver]\r\n; mine\r\nChgMode=4\r\njikan=9\r\n";

TEST(FileReplaceTest, AReadOnlyIniIsReportedAndLeftAsItWas) {
  TempFolder folder;
  folder.Put(u"Glimm64S.ini", kOriginal);
  const String path = folder.File(u"Glimm64S.ini");
  ASSERT_TRUE(SetFileAttributesW(WidePtr(path), FILE_ATTRIBUTE_READONLY));
  SaverSettings settings;
  SharedParams params;
  // The attribute bars writing but not reading, so the load still finds the file's own value.
  LoadSaverSettings(path, settings, params, 800, 600);
  EXPECT_EQ(settings.jikan, 9);
  String error;
  EXPECT_FALSE(SaveSharedParams(path, settings, params, &error));
  EXPECT_NE(error.find(u"Glimm64S.ini"), String::npos) << StringToUtf8(error);
  EXPECT_GT(error.size(), path.size() + 20)
      << "the platform's reason follows the name: " << StringToUtf8(error);
  EXPECT_EQ(folder.Get(u"Glimm64S.ini"), kOriginal);
  EXPECT_EQ(folder.EntryCount(), 1u) << "no temporary file is left behind";
}

TEST(FileReplaceTest, ALockedIniReadsAsDefaultsAndIsNeverOverwritten) {
  TempFolder folder;
  folder.Put(u"Glimm64S.ini", kOriginal);
  const String path = folder.File(u"Glimm64S.ini");
  SaverSettings settings;
  SharedParams params;
  String error;
  {
    ExclusiveLock lock(path);
    ASSERT_TRUE(lock.held());
    LoadSaverSettings(path, settings, params, 800, 600);
    // The default, not the file's 9: the lock kept the load from reading anything.
    EXPECT_EQ(settings.jikan, 5);
    EXPECT_FALSE(SaveSharedParams(path, settings, params, &error));
    EXPECT_FALSE(error.empty());
  }
  // Read only now that the scope has closed the lock.
  EXPECT_EQ(folder.Get(u"Glimm64S.ini"), kOriginal);
  EXPECT_EQ(folder.EntryCount(), 1u);
}

// A file locked while this pass read it could be rewritten from an empty object once the lock is
// gone; the object that could not read it refuses to write.
TEST(FileReplaceTest, AnIniUnreadableAtLoadIsNotOverwrittenLater) {
  TempFolder folder;
  folder.Put(u"Glimm64S.ini", kOriginal);
  const String path = folder.File(u"Glimm64S.ini");
  IniFile ini;
  {
    ExclusiveLock lock(path);
    ASSERT_TRUE(lock.held());
    ini = IniFile::Load(path);
  }
  // The lock is gone and the file could be written, so the refusal below has to come from what the
  // object kept of its failed load.
  ini.WriteInteger(u"Parm1", u"JpgQuality", 90);
  String error;
  EXPECT_FALSE(ini.UpdateFile(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(folder.Get(u"Glimm64S.ini"), kOriginal);
}

TEST(FileReplaceTest, ALockedListFileIsReportedAndKept) {
  TempFolder folder;
  folder.Put(u"ImgSlst1.lst", "C:\\old.jpg\r\n");
  const String path = folder.File(u"ImgSlst1.lst");
  ExclusiveLock lock(path);
  ASSERT_TRUE(lock.held());
  String error;
  EXPECT_FALSE(WriteListFile(path, {u"C:\\new.jpg"}, &error));
  EXPECT_FALSE(error.empty());
  std::vector<String> names;
  // The lock lasts until the test ends, so the file cannot be read here. Listing the folder needs
  // no access to the file and still shows any temporary file.
  ListDirectory(folder.Name(), [&](const DirEntry& e) { names.push_back(e.name); });
  EXPECT_EQ(names, std::vector<String>{u"ImgSlst1.lst"}) << StringToUtf8(error);
}

TEST(FileReplaceTest, ALockedListFileIsUnreadableRatherThanEmpty) {
  TempFolder folder;
  folder.Put(u"ImgSlst1.lst", "C:\\a.jpg\r\n");
  const String path = folder.File(u"ImgSlst1.lst");
  String error;
  // A missing file counts as a list with no entries, while a locked one gives no value at all.
  // That lets a caller tell an empty list from one it must not overwrite.
  const auto missing = TryReadListFile(folder.File(u"ImgSlst2.lst"), &error);
  ASSERT_TRUE(missing.has_value());
  EXPECT_TRUE(missing->empty());
  const auto readable = TryReadListFile(path, &error);
  ASSERT_TRUE(readable.has_value());
  EXPECT_EQ(*readable, std::vector<String>{u"C:\\a.jpg"});
  ExclusiveLock lock(path);
  ASSERT_TRUE(lock.held());
  EXPECT_FALSE(TryReadListFile(path, &error).has_value());
  EXPECT_NE(error.find(u"ImgSlst1.lst"), String::npos) << StringToUtf8(error);
  // ReadListFile has no way to report the difference and returns an empty list for the locked
  // file.
  EXPECT_TRUE(ReadListFile(path).empty());
}

TEST(FileReplaceTest, ReplacesAnExistingFileAndCreatesAMissingOne) {
  TempFolder folder;
  // Longer than the new content, so bytes left over from the old file would show in the
  // comparison.
  folder.Put(u"a.lst", "old\r\nlonger old content\r\n");
  for (const char16_t* name : {u"a.lst", u"b.lst"}) {
    SCOPED_TRACE(StringToUtf8(name));
    String error;
    ASSERT_TRUE(WriteListFile(folder.File(name), {u"new"}, &error)) << StringToUtf8(error);
    EXPECT_EQ(folder.Get(name), "new\r\n");
  }
  // Just a.lst and b.lst; a leftover temporary file would raise the count.
  EXPECT_EQ(folder.EntryCount(), 2u);
}

TEST(SettingsFolderTest, CreatesTheFolderWithJapaneseNamesAndNamesTheIniAfterTheProgram) {
  TempFolder folder;
  // Neither part of this path exists yet, so several folder levels have to be created.
  const String appData = folder.File(u"ユーザー\\AppData");
  SetSettingsPlatformOverride(appData, u"C:\\Windows\\デモ.scr");
  const String ini = GetIniFileName();
  // Cleared before the checks, so the override is gone whatever they find.
  ClearSettingsPlatformOverride();
  EXPECT_EQ(ini, appData + u"\\Zelvan\\デモ\\デモ.ini");
  EXPECT_TRUE(DirectoryExists(appData + u"\\Zelvan\\デモ"));
}

TEST(SettingsFolderTest, ThePlatformNamesTheAppDataFolderAndTheProgram) {
  EXPECT_TRUE(DirectoryExists(SystemAppDataFolder())) << StringToUtf8(SystemAppDataFolder());
  const String program = SystemProgramFileName();
  EXPECT_TRUE(FileExists(program)) << StringToUtf8(program);
  // The running program is the test executable, hence .exe and not .scr.
  EXPECT_EQ(AsciiLower(ExtractFileExt(program)), u".exe");
}

TEST(FileSystemTest, ListsAFolderWithItsSubfolders) {
  TempFolder folder;
  folder.Put(u"桜.jpg", "x");
  CreateDirectoryW(WidePtr(folder.File(u"sub")), nullptr);
  std::vector<std::pair<String, bool>> seen;
  ASSERT_TRUE(
      ListDirectory(folder.Name(), [&](const DirEntry& e) { seen.emplace_back(e.name, e.isDirectory); }));
  // The order of a listing depends on the file system, so it is sorted before comparing. The exact
  // match also shows that the entries . and .. are not passed on.
  std::sort(seen.begin(), seen.end());
  const std::vector<std::pair<String, bool>> expected = {{u"sub", true}, {u"桜.jpg", false}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(ListDirectory(folder.File(u"missing"), [](const DirEntry&) {}));
}

TEST(FileSystemTest, FileAgeIsTheLocalDosTimeOfTheLastWrite) {
  TempFolder folder;
  folder.Put(u"a.jpg", "x");
  // -1 stands for no age, here because the file does not exist.
  EXPECT_EQ(FileAgeDos(folder.File(u"missing.jpg")), -1);
  EXPECT_EQ(FileAgeDos(folder.Name()), -1) << "a folder has no file age";
  const int32_t age = FileAgeDos(folder.File(u"a.jpg"));
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // A DOS date keeps the years since 1980 in its top seven bits: 2030 is stored as 50, and 50 +
  // 1980 gives the year back.
  EXPECT_EQ(((static_cast<uint32_t>(age) >> 25) & 0x7F) + 1980u, now.wYear);
}

}  // namespace
}  // namespace glimm

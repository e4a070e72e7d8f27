// Faults on disk as the program meets them under Windows file semantics: a read-only or locked
// INI file when the screensaver closes and when the dialog's OK writes, a vanished work folder, a
// read-only list file, and a list file that cannot be read. In every case the user is told, the
// previous files stay byte for byte as they were, and no temporary file is left behind.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/file_system.h"
#include "support/fake_dialog_services.h"
#include "settings/list_files.h"
#include "settings/settings_dialog_model.h"
#include "settings/settings_store.h"
#include "core/wide_win32.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

using test::TempFolder;

constexpr char kImages[] = "C:\\pics\\a.jpg\r\nC:\\pics\\b.png\r\n";
constexpr char kFolders[] = "C:\\pics\r\n";
constexpr char kMusic[] = "C:\\music\\a.mp3\r\n";
constexpr char16_t kBadFolderMessage[] = u"フォルダ名が不正です！！";

// Devices: a wave-out, no MIDI.
struct RecordingServices : test::FakeDialogServices {
  RecordingServices() { devices = SoundDeviceCounts{1, 0}; }
};

// The settings folder with an INI file and the three lists in a work folder of their own.
struct Files {
  TempFolder settings;
  TempFolder work;
  Files() {
    const std::string ini = "[ImgSaver]\r\nWorkFolder=" + StringToUtf8(work.Name()) +
                            "\r\njikan=7\r\nChgMode=3\r\n"
                            "[Parm1]\r\nJpgQuality=150\r\n";
    settings.Put(u"Glimm64S.ini", ini);
    work.Put(u"ImgSlst1.lst", kImages);
    work.Put(u"ImgSlst2.lst", kFolders);
    work.Put(u"ImgSlst3.lst", kMusic);
  }
  String Ini() const { return settings.File(u"Glimm64S.ini"); }
  String List(const char16_t* name) const { return work.File(name); }
};

const wchar_t* WidePath(const String& path) { return reinterpret_cast<const wchar_t*>(path.c_str()); }

void SetReadOnly(const TempFolder& folder, const String& name) {
  ASSERT_TRUE(SetFileAttributesW(WidePtr(folder.File(name)), FILE_ATTRIBUTE_READONLY));
}

// Holds a file open without sharing, as another program may.
struct Lock {
  HANDLE handle;
  Lock(const TempFolder& folder, const String& name)
      : handle(CreateFileW(WidePtr(folder.File(name)), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
  }
  ~Lock() { CloseHandle(handle); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};

TEST(DiskFaults, ClosingTheScreensaverOverAReadOnlyOrLockedIniKeepsItWhole) {
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "read-only");
    Files files;
    const std::string before = files.settings.Get(u"Glimm64S.ini");
    SaverSettings settings;
    SharedParams params;
    LoadSaverSettings(files.Ini(), settings, params, 800, 600);
    String error;
    if (locked) {
      Lock lock(files.settings, u"Glimm64S.ini");
      EXPECT_FALSE(SaveSharedParams(files.Ini(), settings, params, &error));
    } else {
      SetReadOnly(files.settings, u"Glimm64S.ini");
      EXPECT_FALSE(SaveSharedParams(files.Ini(), settings, params, &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(files.settings.Get(u"Glimm64S.ini"), before);
    EXPECT_EQ(files.settings.EntryCount(), 1u) << "a temporary file was left beside the INI file";
  }
}

struct DialogFault {
  const char* name;
  std::function<void(Files&)> apply;  // after the dialog opened
  const char16_t* fileErrorFor;       // the file named in the error box, or null
  bool badFolderMessage;
};

TEST(DiskFaults, DialogOkReportsEveryWriteFaultAndKeepsThePreviousFiles) {
  const DialogFault cases[] = {
      {"read-only INI", [](Files& f) { SetReadOnly(f.settings, u"Glimm64S.ini"); }, u"Glimm64S.ini", false},
      {"read-only picture list", [](Files& f) { SetReadOnly(f.work, u"ImgSlst1.lst"); }, u"ImgSlst1.lst",
       false},
      {"read-only music list", [](Files& f) { SetReadOnly(f.work, u"ImgSlst3.lst"); }, u"ImgSlst3.lst",
       false},
      {"vanished work folder",
       [](Files& f) {
         for (const char16_t* name : {u"ImgSlst1.lst", u"ImgSlst2.lst", u"ImgSlst3.lst"})
           DeleteFileW(WidePtr(f.work.File(name)));
         ASSERT_TRUE(RemoveDirectoryW(WidePath(f.work.Name())));
       },
       nullptr, true},
  };
  for (const DialogFault& c : cases) {
    SCOPED_TRACE(c.name);
    Files files;
    RecordingServices services;
    services.settingsFolder = services.programFolder = files.settings.Name();
    SettingsDialogModel model(files.Ini(), services);
    model.Open();
    ASSERT_EQ(model.LBImageList.Count(), 2);
    const std::string iniBefore = files.settings.Get(u"Glimm64S.ini");
    model.LBImageList.SetSelected(0, true);
    model.BTDeleteClick();
    model.EdTime1 = 42;
    c.apply(files);

    EXPECT_FALSE(model.OkClick()) << "the dialog must stay open after a failed write";

    if (c.fileErrorFor) {
      // A read-only INI file fails both the settings and the work-folder write.
      ASSERT_FALSE(services.fileErrors.empty());
      for (const String& path : services.fileErrors) EXPECT_EQ(ExtractFileName(path), String(c.fileErrorFor));
      for (const String& text : services.fileErrorTexts)
        EXPECT_FALSE(text.empty()) << "a file error box without the platform's text";
    } else {
      EXPECT_TRUE(services.fileErrors.empty());
    }
    EXPECT_EQ(services.messages,
              c.badFolderMessage ? std::vector<String>{kBadFolderMessage} : std::vector<String>{});

    const bool iniFault = c.fileErrorFor && String(c.fileErrorFor) == u"Glimm64S.ini";
    if (iniFault)
      EXPECT_EQ(files.settings.Get(u"Glimm64S.ini"), iniBefore);
    else
      EXPECT_NE(files.settings.Get(u"Glimm64S.ini").find("jikan=42"), std::string::npos);
    EXPECT_EQ(files.settings.EntryCount(), 1u) << "a temporary file was left beside the INI file";

    if (c.badFolderMessage) {
      EXPECT_FALSE(DirectoryExists(files.work.Name())) << "the vanished folder must not be made again";
      CreateDirectoryW(WidePath(files.work.Name()), nullptr);  // for the folder's own clean-up
      continue;
    }
    // A list that could not be written keeps its previous entries; the lists before it were
    // written (the picture list lost its first entry).
    const std::string images = files.work.Get(u"ImgSlst1.lst");
    if (String(c.fileErrorFor) == u"ImgSlst1.lst")
      EXPECT_EQ(images, kImages);
    else if (!iniFault)
      EXPECT_EQ(images, "C:\\pics\\b.png\r\n");
    if (String(c.fileErrorFor) == u"ImgSlst3.lst") EXPECT_EQ(files.work.Get(u"ImgSlst3.lst"), kMusic);
    EXPECT_EQ(files.work.EntryCount(), 3u) << "a temporary file was left beside the lists";
  }
}

// The dialog opened while another program held the folder list; by the time OK is pressed the
// file is free again. Writing the empty list would lose every folder the user had chosen.
TEST(DiskFaults, AListFileThatCouldNotBeReadIsNeverReplacedByAnEmptyOne) {
  for (const bool stillLocked : {true, false}) {
    SCOPED_TRACE(stillLocked ? "still locked at OK" : "free again at OK");
    Files files;
    RecordingServices services;
    services.settingsFolder = services.programFolder = files.settings.Name();
    SettingsDialogModel model(files.Ini(), services);
    {
      auto lock = std::make_unique<Lock>(files.work, u"ImgSlst2.lst");
      model.Open();
      EXPECT_EQ(model.LBImageList.Count(), 2);
      EXPECT_EQ(model.LBFolderList.Count(), 0) << "the locked list shows empty";
      if (!stillLocked) lock.reset();
      EXPECT_FALSE(model.OkClick());
    }
    ASSERT_EQ(services.fileErrors.size(), 1u);
    EXPECT_FALSE(services.fileErrorTexts[0].empty()) << "a file error box without the platform's text";
    EXPECT_EQ(ExtractFileName(services.fileErrors[0]), u"ImgSlst2.lst");
    EXPECT_EQ(files.work.Get(u"ImgSlst2.lst"), kFolders);
    EXPECT_EQ(files.work.Get(u"ImgSlst3.lst"), kMusic) << "the lists after it are still written";
    EXPECT_EQ(files.work.EntryCount(), 3u);
  }
}

TEST(DiskFaults, ReadingAMissingOrLockedListGivesAnEmptyList) {
  Files files;
  EXPECT_TRUE(ReadListFile(files.List(u"nothing.lst")).empty());
  Lock lock(files.work, u"ImgSlst1.lst");
  EXPECT_TRUE(ReadListFile(files.List(u"ImgSlst1.lst")).empty());
}

}  // namespace
}  // namespace glimm

#include <gtest/gtest.h>

#include "core/ini_file.h"
#include "dialog_test_support.h"
#include "settings/list_page_model.h"
#include "settings/settings_dialog_model.h"

namespace glimm {
namespace {

using test::TempFolder;
using testing::FakeServices;

std::vector<String> Strings(std::initializer_list<const char16_t*> items) {
  std::vector<String> out;
  for (const char16_t* item : items) out.emplace_back(item);
  return out;
}

TEST(EntryListTest, SortedListsOrderWithoutRegardToCaseAndKeepInsertingInOrder) {
  EntryList list;
  list.Assign(Strings({u"c.jpg", u"B.jpg", u"a.jpg"}));
  EXPECT_EQ(list.Items(), Strings({u"c.jpg", u"B.jpg", u"a.jpg"}));
  list.SetSorted(true);
  EXPECT_EQ(list.Items(), Strings({u"a.jpg", u"B.jpg", u"c.jpg"}));
  list.Add(u"b2.jpg");
  list.Add(u"A0.jpg");
  EXPECT_EQ(list.Items(), Strings({u"a.jpg", u"A0.jpg", u"B.jpg", u"b2.jpg", u"c.jpg"}));
  // Switching sorting off keeps the order; new entries go to the end again.
  list.SetSorted(false);
  list.Add(u"0.jpg");
  EXPECT_EQ(list.Items().back(), u"0.jpg");
}

TEST(EntryListTest, ContainsIgnoresLetterCase) {
  EntryList list;
  list.Assign(Strings({u"C:\\Pics\\One.JPG", u"C:\\ＡＢ\\x.png"}));
  EXPECT_TRUE(list.Contains(u"c:\\pics\\one.jpg"));
  EXPECT_TRUE(list.Contains(u"C:\\ａｂ\\X.PNG"));
  EXPECT_FALSE(list.Contains(u"C:\\Pics\\One.jpeg"));
}

TEST(EntryListTest, DeleteRemovesEverySelectedEntry) {
  EntryList list;
  list.Assign(Strings({u"a", u"b", u"c", u"d", u"e"}));
  list.SetSelected(0, true);
  list.SetSelected(2, true);
  list.SetSelected(3, true);
  list.DeleteSelected();
  EXPECT_EQ(list.Items(), Strings({u"b", u"e"}));
  EXPECT_EQ(list.SelectedCount(), 0);
}

TEST(EntryListTest, MovesNeedExactlyOneSelectedEntryInsideTheList) {
  struct Case {
    const char* name;
    std::vector<int> selected;
    int current;
    bool up;
    bool moved;
    std::vector<String> after;
  };
  const std::vector<String> start = Strings({u"a", u"b", u"c"});
  const Case cases[] = {
      {"up from the middle", {1}, 1, true, true, Strings({u"b", u"a", u"c"})},
      {"down from the middle", {1}, 1, false, true, Strings({u"a", u"c", u"b"})},
      {"up from the top", {0}, 0, true, false, start},
      {"down from the bottom", {2}, 2, false, false, start},
      {"nothing selected", {}, 1, true, false, start},
      {"two selected", {0, 1}, 1, true, false, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryList list;
    list.Assign(start);
    for (int i : c.selected) list.SetSelected(i, true);
    list.SetCurrentIndex(c.current);
    EXPECT_EQ(c.up ? list.MoveUp() : list.MoveDown(), c.moved);
    EXPECT_EQ(list.Items(), c.after);
    if (c.moved) {
      const int target = c.current + (c.up ? -1 : 1);
      EXPECT_EQ(list.CurrentIndex(), target);
      EXPECT_TRUE(list.IsSelected(target));
      EXPECT_EQ(list.SelectedCount(), 1);
    }
  }
}

TEST(IsMusicFileTest, ExtensionsByDeviceKind) {
  struct Case {
    const char16_t* name;
    SoundDeviceCounts devices;
    bool music;
  };
  const Case cases[] = {
      {u"a.mp3", {1, 0}, true},  {u"a.WAV", {1, 0}, true},  {u"a.Wma", {1, 0}, true},
      {u"a.aiff", {1, 0}, true}, {u"a.AIFF", {1, 0}, true}, {u"a.aif", {1, 0}, true},
      {u"a.mid", {1, 0}, false}, {u"a.mid", {0, 1}, true},  {u"a.RMI", {0, 1}, true},
      {u"a.mp3", {0, 1}, false}, {u"a.mp3", {0, 0}, false}, {u"a.mid", {2, 3}, true},
      {u"a.txt", {1, 1}, false}, {u"mp3", {1, 1}, false},   {u"dir.mp3\\file", {1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.name));
    EXPECT_EQ(IsMusicFile(c.name, c.devices), c.music);
  }
}

TEST(MusicFileFilterTest, OffersOnlyWhatTheDevicesPlay) {
  EXPECT_EQ(MusicFileFilter({1, 1}),
            u"MUSICファイル(*.mp3,*.wav,*.wma,*.aiff,*.mid)|*.mp3;*.wav;*.wma;*.aiff;*.mid;*.rmi|MP3ファイル("
            u"*.mp3)|*.mp3|"
            u"WAVEファイル(*.wav)|*.wav|WMAファイル(*.wma)|*.wma|AIFFファイル(*.aiff)|*.aif*|MIDIファイル(*."
            u"mid)|*.mid;*.rmi|");
  EXPECT_EQ(MusicFileFilter({0, 2}), u"MIDIファイル(*.mid)|*.mid;*.rmi|");
  EXPECT_EQ(
      MusicFileFilter({3, 0}),
      u"MUSICファイル(*.mp3,*.wav,*.wma,*.aiff,*.mid)|*.mp3;*.wav;*.wma;*.aiff|MP3ファイル(*.mp3)|*.mp3|"
      u"WAVEファイル(*.wav)|*.wav|WMAファイル(*.wma)|*.wma|AIFFファイル(*.aiff)|*.aif*|");
  EXPECT_EQ(MusicFileFilter({0, 0}), u"");
}

TEST(CollectDroppedFilesTest, ModesDuplicatesAndBadNames) {
  TempFolder t;
  const String a = t.MakeFile("one/a.jpg");
  const String b = t.MakeFile("one/b.jpg");
  const String c = t.MakeFile("two/c.jpg");
  const String sub = t.MakeFolder("sub");
  const String missing = t.Child("gone.jpg");
  const String tooLong = t.Path() + u"/" + String(300, u'x');
  const std::vector<String> dropped{a, sub, b, missing, c, a, tooLong};
  EXPECT_EQ(CollectDroppedFiles(dropped, DropCollectMode::Files, RealPathQueries()),
            (std::vector<String>{a, b, c}));
  EXPECT_EQ(CollectDroppedFiles(dropped, DropCollectMode::Folders, RealPathQueries()),
            (std::vector<String>{ExtractFileDir(a), sub, ExtractFileDir(c)}));
}

class ListPageTest : public ::testing::Test {
 protected:
  ListPageTest() {
    services.settingsFolder = folder.MakeFolder("settings");
    services.programFolder = folder.MakeFolder("program");
    work = folder.MakeFolder("work");
    folder.MakeFile("settings/Glimm64S.ini", "[ImgSaver]\r\nWorkFolder=" + StringToUtf8(work) + "\r\n");
  }
  SettingsDialogModel& Open() {
    model = std::make_unique<SettingsDialogModel>(folder.Child("settings/Glimm64S.ini"), services);
    model->Open();
    return *model;
  }
  IniFile Ini() const { return IniFile::Load(folder.Child("settings/Glimm64S.ini")); }
  // A point that lies outside any work-folder box used below.
  static constexpr Point kOnList{50, 50};
  static constexpr Rect kBox{100, 200, 380, 220};

  TempFolder folder;
  FakeServices services;
  String work;
  std::unique_ptr<SettingsDialogModel> model;
};

TEST_F(ListPageTest, ListsLoadFromTheWorkFolderAndSaveInTheirOrder) {
  folder.MakeFile("work/ImgSlst1.lst", "C:\\p\\b.jpg\r\nC:\\p\\a.jpg\r\n");
  folder.MakeFile("work/ImgSlst2.lst", "C:\\p\r\n");
  folder.MakeFile("work/ImgSlst3.lst", "C:\\m\\x.mp3\r\n");
  SettingsDialogModel& m = Open();
  EXPECT_EQ(m.LBImageList.Items(), Strings({u"C:\\p\\b.jpg", u"C:\\p\\a.jpg"}));
  EXPECT_EQ(m.LBFolderList.Items(), Strings({u"C:\\p"}));
  EXPECT_EQ(m.LBBGM.Items(), Strings({u"C:\\m\\x.mp3"}));

  m.LBImageList.SelectOnly(1);
  m.BtUpClick();
  m.outerPage = OuterPage::SelBGM;
  m.BtAllDelClick();
  ASSERT_TRUE(m.OkClick());
  EXPECT_EQ(folder.ReadText("work/ImgSlst1.lst"), "C:\\p\\a.jpg\r\nC:\\p\\b.jpg\r\n");
  EXPECT_EQ(folder.ReadText("work/ImgSlst2.lst"), "C:\\p\r\n");
  EXPECT_EQ(folder.ReadText("work/ImgSlst3.lst"), "");
}

TEST_F(ListPageTest, SortingDisablesMovesAndSavesSorted) {
  folder.MakeFile("work/ImgSlst1.lst", "C:\\z.jpg\r\nC:\\A.jpg\r\nC:\\m.jpg\r\n");
  SettingsDialogModel& m = Open();
  m.CBImgSortClick(true);
  EXPECT_FALSE(m.BtUpDownEnabled);
  ASSERT_TRUE(m.OkClick());
  EXPECT_EQ(folder.ReadText("work/ImgSlst1.lst"), "C:\\A.jpg\r\nC:\\m.jpg\r\nC:\\z.jpg\r\n");
  EXPECT_EQ(Ini().ReadInteger(u"ImgSaver", u"sorted", -1), 1);
}

TEST_F(ListPageTest, UpAndDownBeepWhenTheyCannotMove) {
  folder.MakeFile("work/ImgSlst1.lst", "a\r\nb\r\n");
  SettingsDialogModel& m = Open();
  m.BtUpClick();  // nothing selected
  EXPECT_EQ(services.beeps, 1);
  m.LBImageList.SelectOnly(0);
  m.BtUpClick();  // at the top
  EXPECT_EQ(services.beeps, 2);
  m.BtDounClick();
  EXPECT_EQ(services.beeps, 2);
  EXPECT_EQ(m.LBImageList.Items(), Strings({u"b", u"a"}));
  m.BtDounClick();  // at the bottom
  EXPECT_EQ(services.beeps, 3);
  // On the display page the list buttons have no target: no beep, no change.
  m.outerPage = OuterPage::ImgSet;
  m.BtUpClick();
  m.BTDeleteClick();
  EXPECT_EQ(services.beeps, 3);
  EXPECT_EQ(m.LBImageList.Count(), 2);
}

TEST_F(ListPageTest, ButtonsActOnTheListOfTheShowingPage) {
  folder.MakeFile("work/ImgSlst1.lst", "f1\r\nf2\r\n");
  folder.MakeFile("work/ImgSlst2.lst", "d1\r\nd2\r\n");
  folder.MakeFile("work/ImgSlst3.lst", "m1\r\nm2\r\n");
  SettingsDialogModel& m = Open();
  m.SetHowtosel(1);
  m.BtAllDelClick();
  EXPECT_EQ(m.LBFolderList.Count(), 0);
  EXPECT_EQ(m.LBImageList.Count(), 2);
  m.outerPage = OuterPage::SelBGM;
  m.LBBGM.SelectOnly(0);
  m.BTDeleteClick();
  EXPECT_EQ(m.LBBGM.Items(), Strings({u"m2"}));
  EXPECT_EQ(m.LBImageList.Count(), 2);
}

TEST_F(ListPageTest, MusicSwitchEnablesTheMusicControlsButNotDeleteAll) {
  folder.MakeFile("work/ImgSlst3.lst", "m1\r\n");
  SettingsDialogModel& m = Open();
  EXPECT_FALSE(m.BgmControlsEnabled);
  EXPECT_FALSE(m.BtBGMUpDownEnabled);
  m.outerPage = OuterPage::SelBGM;
  m.BtAllDelClick();  // "全削除" stays usable
  EXPECT_EQ(m.LBBGM.Count(), 0);
  m.CBUseBGMClick(true);
  EXPECT_TRUE(m.BgmControlsEnabled);
  EXPECT_TRUE(m.BtBGMUpDownEnabled);
  m.CheckBox12Click(true);
  EXPECT_FALSE(m.BtBGMUpDownEnabled);
  EXPECT_TRUE(m.LBBGM.Sorted());
}

TEST_F(ListPageTest, PictureButtonAddsFilesOrAFolder) {
  SettingsDialogModel& m = Open();
  m.LBImageList.Add(u"C:\\p\\a.jpg");
  services.filesConfirmed = true;
  services.filesAnswer = Strings({u"C:\\p\\a.jpg", u"C:\\p\\b.jpg"});
  m.BTRefClick();
  // The file dialog may add an entry that is already listed.
  EXPECT_EQ(m.LBImageList.Items(), Strings({u"C:\\p\\a.jpg", u"C:\\p\\a.jpg", u"C:\\p\\b.jpg"}));
  EXPECT_EQ(m.lastPickedPicture, u"C:\\p\\a.jpg");
  services.filesAnswer = Strings({u"C:\\c.jpg"});
  m.BTRefClick();
  m.BTRefClick();
  // Each time in the folder of the first file picked the time before (a drive's root keeps its
  // separator).
  EXPECT_EQ(services.filesDefaults, Strings({u"", u"C:\\p", u"C:\\"}));

  m.SetHowtosel(1);
  services.folderConfirmed = false;
  services.folderAnswer = u"C:\\cancelled";
  m.BTRefClick();
  EXPECT_EQ(m.LBFolderList.Count(), 0);
  EXPECT_EQ(m.LastFolder, u"");
  services.folderConfirmed = true;
  services.folderAnswer = u"C:\\pics";
  m.BTRefClick();
  EXPECT_EQ(m.LBFolderList.Items(), Strings({u"C:\\pics"}));
  EXPECT_EQ(m.LastFolder, u"C:\\pics");
  EXPECT_EQ(services.folderCaptions.back(), u"画像フォルダを選択してください");
}

TEST_F(ListPageTest, MusicButtonNeedsASoundDevice) {
  SettingsDialogModel& m = Open();
  m.outerPage = OuterPage::SelBGM;
  services.devices = {0, 0};
  services.musicConfirmed = true;
  services.musicAnswer = Strings({u"C:\\m\\a.mp3"});
  m.BtBGMRefClick();
  EXPECT_EQ(services.messages, Strings({u"有効なサウンドカードが見つかりません"}));
  EXPECT_TRUE(services.musicFilters.empty());
  EXPECT_EQ(m.LBBGM.Count(), 0);

  services.devices = {0, 1};
  m.BtBGMRefClick();
  EXPECT_EQ(services.musicFilters.back(), u"MIDIファイル(*.mid)|*.mid;*.rmi|");
  EXPECT_EQ(m.LBBGM.Items(), Strings({u"C:\\m\\a.mp3"}));
}

TEST_F(ListPageTest, DoubleClickPreviewsTheCurrentEntryOnly) {
  folder.MakeFile("settings/Glimm64S.ini",
                  "[ImgSaver]\r\nWorkFolder=" + StringToUtf8(work) + "\r\nDispImgSize=2\r\n");
  SettingsDialogModel& m = Open();
  m.LBImageListDblClick();  // empty list
  EXPECT_TRUE(services.previews.empty());
  m.LBImageList.Assign(Strings({u"a.jpg", u"b.jpg"}));
  m.LBImageListDblClick();  // no current entry
  EXPECT_TRUE(services.previews.empty());
  m.LBImageList.SetCurrentIndex(1);
  m.LBImageListDblClick();
  ASSERT_EQ(services.previews.size(), 1u);
  EXPECT_EQ(services.previews[0].first, u"b.jpg");
  EXPECT_EQ(services.previews[0].second, 2);
}

TEST_F(ListPageTest, ChoosingAnotherWorkFolderDiscardsEditsAndStoresTheFolderAtOnce) {
  const String other = folder.MakeFolder("other");
  folder.MakeFile("other/ImgSlst1.lst", "C:\\o\\x.jpg\r\n");
  folder.MakeFile("work/ImgSlst1.lst", "C:\\w\\y.jpg\r\n");
  SettingsDialogModel& m = Open();
  m.LBImageList.Add(u"C:\\unsaved.jpg");
  m.EdTime1 = 77;
  services.folderConfirmed = true;
  services.folderAnswer = other;
  m.SBSelFolderClick();
  EXPECT_EQ(services.folderCaptions.back(), u"作業用のフォルダを選択してください");
  EXPECT_EQ(services.folderInitials.back(), work);
  EXPECT_EQ(m.EdFolder, other);
  EXPECT_EQ(m.LBImageList.Items(), Strings({u"C:\\o\\x.jpg"}));
  EXPECT_EQ(m.EdTime1, 5);
  // Cancelling the dialog now (no OK) keeps the new folder in the file.
  model.reset();
  EXPECT_EQ(Ini().ReadString(u"ImgSaver", u"WorkFolder", u""), other);
}

TEST_F(ListPageTest, WorkFolderPickerReturningTheSameOrNoFolder) {
  SettingsDialogModel& m = Open();
  m.LBImageList.Add(u"C:\\unsaved.jpg");
  services.folderAnswer = work;  // cancelled on an existing folder: unchanged
  m.SBSelFolderClick();
  EXPECT_EQ(m.LBImageList.Count(), 1);
  services.folderAnswer = u"";  // cancelled on a folder that is gone: the program's folder
  m.SBSelFolderClick();
  EXPECT_EQ(m.EdFolder, services.programFolder);
  EXPECT_EQ(m.LBImageList.Count(), 0);
  EXPECT_EQ(Ini().ReadString(u"ImgSaver", u"WorkFolder", u""), services.programFolder);
}

TEST_F(ListPageTest, MissingWorkFolderKeepsTheDialogOpenAndTheListEdits) {
  SettingsDialogModel& m = Open();
  m.LBImageList.Add(u"C:\\keep.jpg");
  const String typed = folder.Child("no-such-folder");
  m.EdFolder = typed;
  m.EdTime1 = 12;
  EXPECT_FALSE(m.OkClick());
  EXPECT_EQ(services.messages, Strings({u"フォルダ名が不正です！！"}));
  EXPECT_FALSE(folder.Exists("no-such-folder"));
  EXPECT_EQ(Ini().ReadString(u"ImgSaver", u"WorkFolder", u""), typed);
  EXPECT_EQ(Ini().ReadInteger(u"ImgSaver", u"jikan", -1), 12);
  EXPECT_EQ(m.LBImageList.Items(), Strings({u"C:\\keep.jpg"}));
  // The user corrects the folder and confirms again.
  m.EdFolder = work;
  EXPECT_TRUE(m.OkClick());
  EXPECT_EQ(folder.ReadText("work/ImgSlst1.lst"), "C:\\keep.jpg\r\n");
}

TEST_F(ListPageTest, EmptyWorkFolderIsStoredEmptyAndTheListsGoToTheSettingsFolder) {
  SettingsDialogModel& m = Open();
  m.LBFolderList.Add(u"C:\\pics");
  m.EdFolder.clear();
  ASSERT_TRUE(m.OkClick());
  EXPECT_EQ(Ini().ReadString(u"ImgSaver", u"WorkFolder", u"unset"), u"");
  EXPECT_EQ(m.EdFolder, services.settingsFolder);
  EXPECT_EQ(folder.ReadText("settings/ImgSlst2.lst"), "C:\\pics\r\n");
  // The next opening shows the settings folder again.
  SettingsDialogModel& again = Open();
  EXPECT_EQ(again.EdFolder, services.settingsFolder);
}

TEST_F(ListPageTest, UnwritableListFileIsReportedAndTheDialogStaysOpen) {
  folder.MakeFolder("work/ImgSlst1.lst");  // a folder where the file should go
  SettingsDialogModel& m = Open();
  m.LBImageList.Add(u"C:\\a.jpg");
  EXPECT_FALSE(m.OkClick());
  ASSERT_EQ(services.fileErrors.size(), 1u);
  EXPECT_EQ(ExtractFileName(services.fileErrors[0]), u"ImgSlst1.lst");
  EXPECT_EQ(m.LBImageList.Count(), 1);
}

TEST_F(ListPageTest, DroppedPicturesAreAddedOnceInDropOrder) {
  const String p1 = folder.MakeFile("pics/3.jpg");
  const String p2 = folder.MakeFile("pics/1.png");
  const String text = folder.MakeFile("pics/notes.txt");
  const String p3 = folder.MakeFile("pics/2.bmp");
  SettingsDialogModel& m = Open();
  const std::vector<String> drop{p1, p2, text, p3};
  m.WMDropFiles(drop, kOnList, kBox);
  EXPECT_EQ(m.LBImageList.Items(), (std::vector<String>{p1, p2, p3}));
  EXPECT_EQ(m.dropPoint, kOnList);
  m.WMDropFiles(drop, kOnList, kBox);
  m.WMDropFiles({AsciiUpper(p1)}, kOnList, kBox);
  EXPECT_EQ(m.LBImageList.Count(), 3);
  EXPECT_TRUE(m.LBFolderList.Items().empty());
}

TEST_F(ListPageTest, DropOnTheWorkFolderBoxSetsTheFolderOnly) {
  const String pic = folder.MakeFile("pics/a.jpg");
  const String dir = folder.MakeFolder("dropped");
  SettingsDialogModel& m = Open();
  const Point corners[] = {{kBox.left, kBox.top}, {kBox.right, kBox.bottom}, {200, 210}};
  for (Point p : corners) {
    SCOPED_TRACE(p.x);
    m.EdFolder = work;
    m.WMDropFiles({pic}, p, kBox);
    EXPECT_EQ(m.EdFolder, ExtractFileDir(pic));
    EXPECT_EQ(m.LBImageList.Count(), 0);
  }
  // Folders are not collected while picture files are chosen.
  m.EdFolder = work;
  m.WMDropFiles({dir}, {200, 210}, kBox);
  EXPECT_EQ(m.EdFolder, work);
  // With folders chosen, a dropped folder becomes the work folder.
  m.SetHowtosel(1);
  m.WMDropFiles({dir, pic}, {200, 210}, kBox);
  EXPECT_EQ(m.EdFolder, dir);
  EXPECT_EQ(m.LBFolderList.Count(), 0);
  // Nothing is written and the lists are not reloaded.
  EXPECT_EQ(Ini().ReadString(u"ImgSaver", u"WorkFolder", u""), work);
  // Just outside the box the drop goes to the list.
  m.WMDropFiles({pic}, {kBox.right + 1, kBox.bottom}, kBox);
  EXPECT_EQ(m.LBFolderList.Items(), (std::vector<String>{ExtractFileDir(pic)}));
}

TEST_F(ListPageTest, DroppedFilesAddTheirFoldersOnceWhenFoldersAreChosen) {
  const String a = folder.MakeFile("pics/a.jpg");
  const String b = folder.MakeFile("pics/b.jpg");
  const String sub = folder.MakeFolder("more");
  SettingsDialogModel& m = Open();
  m.SetHowtosel(1);
  m.WMDropFiles({a, b, sub, folder.Child("missing")}, kOnList, kBox);
  EXPECT_EQ(m.LBFolderList.Items(), (std::vector<String>{ExtractFileDir(a), sub}));
  m.WMDropFiles({a}, kOnList, kBox);
  EXPECT_EQ(m.LBFolderList.Count(), 2);
}

TEST_F(ListPageTest, DropsOnTheDisplayPageAreIgnored) {
  const String pic = folder.MakeFile("pics/a.jpg");
  const String song = folder.MakeFile("music/a.mp3");
  SettingsDialogModel& m = Open();
  m.outerPage = OuterPage::ImgSet;
  m.WMDropFiles({pic, song}, kOnList, kBox);
  EXPECT_EQ(m.LBImageList.Count() + m.LBFolderList.Count() + m.LBBGM.Count(), 0);
}

TEST_F(ListPageTest, MusicDropsFollowTheDevices) {
  const String mp3 = folder.MakeFile("music/a.mp3");
  const String mid = folder.MakeFile("music/b.mid");
  const String aiff = folder.MakeFile("music/c.aiff");
  const String pic = folder.MakeFile("music/d.jpg");
  SettingsDialogModel& m = Open();
  m.outerPage = OuterPage::SelBGM;
  services.devices = {0, 1};
  m.WMDropFiles({mp3, mid, aiff, pic}, kOnList, kBox);
  EXPECT_EQ(m.LBBGM.Items(), (std::vector<String>{mid}));
  services.devices = {1, 0};
  m.WMDropFiles({mp3, mid, aiff, pic}, kOnList, kBox);
  EXPECT_EQ(m.LBBGM.Items(), (std::vector<String>{mid, mp3, aiff}));
}

TEST_F(ListPageTest, ThousandsOfDroppedFilesAreAllTaken) {
  std::vector<String> drop;
  for (int i = 0; i < 3000; ++i) drop.push_back(folder.MakeFile("many/p" + std::to_string(i) + ".jpg"));
  drop.push_back(drop.front());
  SettingsDialogModel& m = Open();
  m.WMDropFiles(drop, kOnList, kBox);
  ASSERT_EQ(m.LBImageList.Count(), 3000);
  EXPECT_EQ(m.LBImageList.Items().back(), drop[2999]);
}

}  // namespace
}  // namespace glimm

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "core/file_system.h"
#include "core/ini_file.h"
#include "imgcont/img_container.h"
#include "settings/dialog_layout.h"
#include "settings/settings_dialog_win32.h"
#include "shell/about_box_win32.h"
#include "shell/version_fields.h"

namespace glimm {
namespace {

String TempFolderPath() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  static int counter = 0;
  return FromWide(base) + u"glimm-dialog-" + IntToString(GetCurrentProcessId()) + u"-" + IntToString(++counter);
}

void WriteText(const String& path, const std::string& text) {
  ASSERT_TRUE(WriteFileReplacing(path, std::vector<uint8_t>(text.begin(), text.end()), nullptr));
}

class SettingsDialogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Windows need a display: under Wine an X server (the test scripts start Xvfb).
    if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "no display for windows";
    folder = TempFolderPath();
    ASSERT_TRUE(ForceDirectories(folder));
    ini = folder + u"\\Glimm64S.ini";
    WriteText(ini, "[ImgSaver]\r\nWorkFolder=" + StringToUtf8(folder) + "\r\n");
    dialog = std::make_unique<SettingsDialogWindow>(images, ini, folder, nullptr);
    ASSERT_TRUE(dialog->Create(nullptr, u"スライドショーの設定"));
  }
  void TearDown() override { dialog.reset(); }

  void Click(int id) {
    HWND control = dialog->Control(id);
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
  }
  RECT RectInDialog(int id) {
    RECT rect;
    GetWindowRect(dialog->Control(id), &rect);
    MapWindowPoints(nullptr, dialog->Hwnd(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  void Drop(const std::vector<String>& names, POINT point) {
    size_t chars = 1;
    for (const String& name : names) chars += name.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fWide = TRUE;
    auto* text = reinterpret_cast<char16_t*>(header + 1);
    for (const String& name : names) {
      std::copy(name.begin(), name.end(), text);
      text += name.size() + 1;
    }
    GlobalUnlock(memory);
    SendMessageW(dialog->Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  }

  ImgContainer images;
  String folder;
  String ini;
  std::unique_ptr<SettingsDialogWindow> dialog;
};

TEST_F(SettingsDialogWindowTest, LayoutScalesWithTheDpi) {
  for (int dpi : {96, 144, 192, 120}) {
    SCOPED_TRACE(dpi);
    dialog->ApplyDpi(dpi, nullptr);
    RECT client;
    GetClientRect(dialog->Hwnd(), &client);
    EXPECT_EQ(client.right, ScaleForDpi(414, dpi));
    EXPECT_EQ(client.bottom, ScaleForDpi(302, dpi));
    const RECT ok = RectInDialog(kIdOk);
    EXPECT_EQ(ok.left, ScaleForDpi(41, dpi));
    EXPECT_EQ(ok.top, ScaleForDpi(267 + 5, dpi));
    EXPECT_EQ(ok.right - ok.left, ScaleForDpi(116, dpi) - ScaleForDpi(41, dpi));
    const RECT edit = RectInDialog(kIdEdFolder);
    EXPECT_EQ(edit.right - edit.left, ScaleForDpi(361, dpi) - ScaleForDpi(81, dpi));
    EXPECT_EQ(SendMessageW(dialog->Control(kIdLBImageList), LB_GETITEMHEIGHT, 0, 0), ScaleForDpi(12, dpi));
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog->Control(kIdOk), WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    ASSERT_TRUE(GetObjectW(font, sizeof(logFont), &logFont));
    EXPECT_EQ(logFont.lfHeight, -ScaleForDpi(12, dpi));
    EXPECT_EQ(FromWide(logFont.lfFaceName), u"ＭＳ Ｐゴシック");
  }
}

TEST_F(SettingsDialogWindowTest, ControlsOpenAsDesigned) {
  HWND outer = dialog->Control(kIdPageControl1);
  EXPECT_EQ(SendMessageW(outer, TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(outer, TCM_GETCURSEL, 0, 0), 1);  // "画像の選択"
  EXPECT_EQ(SendMessageW(dialog->Control(kIdPageControl2), TCM_GETCURSEL, 0, 0), 1);  // "効果の設定"
  HWND bar = dialog->Control(kIdTBKoukaRitu);
  EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(SendMessageW(bar, TBM_GETSELSTART, 0, 0), 10);
  EXPECT_EQ(SendMessageW(bar, TBM_GETSELEND, 0, 0), 90);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 66);
  EXPECT_EQ(WindowTextOf(dialog->Control(kIdEdTime1)), u"5 秒");
  EXPECT_EQ(WindowTextOf(dialog->Control(kIdLbKouka1)), u"66%");
  EXPECT_EQ(WindowTextOf(dialog->Control(kIdOk)), u"了解");
  EXPECT_EQ(WindowTextOf(dialog->Control(kIdCancel)), u"取消");
  EXPECT_EQ(WindowTextOf(dialog->Control(kIdAbout)), u"バージョン");
  EXPECT_EQ(WindowTextOf(dialog->Control(kIdEdFolder)), folder);
  EXPECT_TRUE(IsWindowVisible(dialog->Control(kIdLBImageList)) || !IsWindowVisible(dialog->Hwnd()));
  EXPECT_FALSE(GetWindowLongPtrW(dialog->Control(kIdLBFolderList), GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(GetWindowLongPtrW(dialog->Control(kIdLBImageList), GWL_STYLE) & LBS_EXTENDEDSEL);
  EXPECT_FALSE(IsWindowEnabled(dialog->Control(kIdLBBGM)));  // music off by default
  EXPECT_TRUE(IsWindowEnabled(dialog->Control(kIdBtBGMAllDel)));
}

TEST_F(SettingsDialogWindowTest, ClicksReachTheModelAndOkWritesTheIni) {
  Click(kIdCBDispFname);
  EXPECT_TRUE(dialog->Model().CBDispFname);
  EXPECT_EQ(SendMessageW(dialog->Control(kIdCBDispFname), BM_GETCHECK, 0, 0), BST_CHECKED);
  Click(kIdRGOrder + 2);  // "ランダム"
  EXPECT_FALSE(IsWindowEnabled(dialog->Control(kIdRBSort + 1)));
  EXPECT_FALSE(IsWindowEnabled(dialog->Control(kIdCBKoujyun)));
  Click(kIdBtAllErase);
  EXPECT_EQ(SendMessageW(dialog->Control(kIdEffect1 + 4), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  SetWindowTextW(dialog->Control(kIdEdTime1), L"12 秒");
  SendMessageW(dialog->Control(kIdEdTime1), WM_KILLFOCUS, 0, 0);
  SendMessageW(dialog->Hwnd(), WM_COMMAND, MAKEWPARAM(kIdEdTime1, EN_KILLFOCUS),
               reinterpret_cast<LPARAM>(dialog->Control(kIdEdTime1)));
  SendMessageW(dialog->Control(kIdTBKoukaRitu), TBM_SETPOS, TRUE, 100);
  SendMessageW(dialog->Hwnd(), WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(dialog->Control(kIdTBKoukaRitu)));
  EXPECT_EQ(WindowTextOf(dialog->Control(kIdLbKouka1)), u"100%");

  Click(kIdOk);
  const IniFile written = IniFile::Load(ini);
  EXPECT_EQ(written.ReadInteger(u"ImgSaver", u"fDispFname", -1), 1);
  EXPECT_EQ(written.ReadInteger(u"ImgSaver", u"order", -1), 1);
  EXPECT_EQ(written.ReadInteger(u"ImgSaver", u"effect5", -1), 0);
  EXPECT_EQ(written.ReadInteger(u"ImgSaver", u"jikan", -1), 12);
  EXPECT_EQ(written.ReadInteger(u"ImgSaver", u"KoukaRitu", -1), 90);
  EXPECT_TRUE(FileExists(folder + u"\\ImgSlst1.lst"));
}

TEST_F(SettingsDialogWindowTest, DroppedFilesReachTheListOrTheWorkFolderBox) {
  const String pictures = folder + u"\\pics";
  ASSERT_TRUE(ForceDirectories(pictures));
  WriteText(pictures + u"\\a.jpg", "x");
  WriteText(pictures + u"\\b.png", "x");
  WriteText(pictures + u"\\notes.txt", "x");
  const String tooLong = pictures + u"\\" + String(300, u'x') + u".jpg";
  const RECT list = RectInDialog(kIdLBImageList);
  Drop({pictures + u"\\a.jpg", tooLong, pictures + u"\\notes.txt", pictures + u"\\b.png"},
       POINT{(list.left + list.right) / 2, (list.top + list.bottom) / 2});
  HWND box = dialog->Control(kIdLBImageList);
  ASSERT_EQ(SendMessageW(box, LB_GETCOUNT, 0, 0), 2);
  wchar_t text[MAX_PATH];
  SendMessageW(box, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(FromWide(text), pictures + u"\\b.png");

  const RECT edit = RectInDialog(kIdEdFolder);
  Drop({pictures + u"\\a.jpg"}, POINT{edit.left + 3, edit.top + 3});
  EXPECT_EQ(WindowTextOf(dialog->Control(kIdEdFolder)), pictures);
  EXPECT_EQ(SendMessageW(box, LB_GETCOUNT, 0, 0), 2);
}

TEST(VersionStringTest, AProgramWithoutVersionResourceGivesEmptyValues) {
  // The test program carries no version resource: every field reads empty, no failure.
  for (int field = 0; field <= 11; ++field) EXPECT_EQ(GetVersionString(field), u"") << field;
  EXPECT_EQ(VersionLine(GetVersionString(kFieldFileVersion)), u"     Version ");
}

}  // namespace
}  // namespace glimm

namespace glimm {
namespace {

// The screensaver built beside the test programs carries the Japanese string table.
TEST(VersionStringTest, TheScreensaverFileShowsItsVersionResource) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const String scr = ExtractFilePath(ExtractFileDir(FromWide(self))) + (GLIMM_BITS == 64 ? u"Glimm64S.scr" : u"Glimm32S.scr");
  ASSERT_TRUE(FileExists(scr)) << StringToUtf8(scr);
  EXPECT_EQ(VersionLine(GetVersionStringOf(scr, kFieldFileVersion)), u"     Version 3.0.0.0");
  EXPECT_EQ(GetVersionStringOf(scr, kFieldFileDescription), u"多機能画像スクリーンセーバー");
  EXPECT_EQ(GetVersionStringOf(scr, 5), GLIMM_BITS == 64 ? u"Glimm64S" : u"Glimm32S");
  EXPECT_EQ(GetVersionStringOf(scr, kFieldProductName),
            GLIMM_BITS == 64 ? u"Glimm64S for Windows(64bit版)" : u"Glimm32S for Windows（32bit版）");
  EXPECT_FALSE(GetVersionStringOf(scr, kFieldComments).empty());
  EXPECT_EQ(GetVersionStringOf(scr + u".missing", kFieldFileVersion), u"");
}

}  // namespace
}  // namespace glimm

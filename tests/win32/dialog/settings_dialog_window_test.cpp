#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "core/file_system.h"
#include "core/ini_file.h"
#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "settings/dialog_layout.h"
#include "settings/settings_dialog_model.h"
#include "settings/preview_window_win32.h"
#include "settings/settings_dialog_win32.h"
#include "shell/about_box_win32.h"
#include "shell/version_fields.h"
#include "unit/imgcont/byte_builders.h"

namespace glimm {
namespace {

String TempFolderPath() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  static int counter = 0;
  return FromWide(base) + u"glimm-dialog-" + IntToString(GetCurrentProcessId()) + u"-" +
         IntToString(++counter);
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
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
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

  // Line height of the control's font: cell height plus external leading.
  static int FontLineHeight(HWND control) {
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return metrics.tmHeight + metrics.tmExternalLeading;
  }
  static int TextWidth(HWND control) {
    const String text = WindowTextOf(control);
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, WidePtr(text), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return extent.cx;
  }
  static RECT RectInParent(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  static bool IsFrame(HWND control) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    return lstrcmpiW(name, L"Button") == 0 &&
           (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
  }
  struct PageView {
    const char* name;
    OuterPage outer;
    InnerPage inner;
    int howtosel;
  };
  static constexpr PageView kPages[] = {
      {"display", OuterPage::ImgSet, InnerPage::Display, 0},
      {"effects", OuterPage::ImgSet, InnerPage::Effects, 0},
      {"files", OuterPage::SelImg, InnerPage::Effects, 0},
      {"folders", OuterPage::SelImg, InnerPage::Effects, 1},
      {"music", OuterPage::SelBGM, InnerPage::Effects, 0},
  };
  void ShowView(const PageView& view) {
    dialog->Model().SetHowtosel(view.howtosel);
    dialog->ShowPage(view.outer, view.inner);
  }
  // The visible controls of the page that shows, top of the sibling order first.
  std::vector<HWND> VisibleSiblings(HWND container) {
    std::vector<HWND> out;
    for (HWND child = GetWindow(container, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (IsWindowVisible(child)) out.push_back(child);
    return out;
  }
  HWND ShowingPage() {
    HWND showing = nullptr;
    for (HWND child = GetWindow(dialog->Hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[32] = {};
      GetClassNameW(child, name, 32);
      if (IsWindowVisible(child) && lstrcmpW(name, L"GlimmDialogPage") == 0) showing = child;
    }
    if (!showing) return nullptr;
    // The first outer page holds the inner pages.
    for (HWND child = GetWindow(showing, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[32] = {};
      GetClassNameW(child, name, 32);
      if (IsWindowVisible(child) && lstrcmpW(name, L"GlimmDialogPage") == 0) return child;
    }
    return showing;
  }

  ImgContainer images;
  String folder;
  String ini;
  std::unique_ptr<SettingsDialogWindow> dialog;
};

TEST_F(SettingsDialogWindowTest, LayoutScalesWithTheDpi) {
  for (int dpi : {96, 144, 192, 120}) {
    SCOPED_TRACE(dpi);
    dialog->ApplyDpi(dpi);
    RECT client;
    GetClientRect(dialog->Hwnd(), &client);
    EXPECT_EQ(client.right, ScaleForDpi(414, dpi));
    EXPECT_EQ(client.bottom, ScaleForDpi(408, dpi));
    const RECT ok = RectInDialog(kIdOk);
    EXPECT_EQ(ok.left, ScaleForDpi(41, dpi));
    EXPECT_EQ(ok.top, ScaleForDpi(373 + 5, dpi));
    EXPECT_EQ(ok.right - ok.left, ScaleForDpi(116, dpi) - ScaleForDpi(41, dpi));
    const RECT edit = RectInDialog(kIdEdFolder);
    EXPECT_EQ(edit.right - edit.left, ScaleForDpi(361, dpi) - ScaleForDpi(81, dpi));
    for (int list : {kIdLBImageList, kIdLBFolderList, kIdLBBGM}) {
      // Rows hold the whole line of the list's font: descenders of g and p are not cut.
      EXPECT_GE(SendMessageW(dialog->Control(list), LB_GETITEMHEIGHT, 0, 0),
                FontLineHeight(dialog->Control(list)));
      EXPECT_GE(SendMessageW(dialog->Control(list), LB_GETITEMHEIGHT, 0, 0), ScaleForDpi(12, dpi));
    }
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog->Control(kIdOk), WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    ASSERT_TRUE(GetObjectW(font, sizeof(logFont), &logFont));
    EXPECT_EQ(logFont.lfHeight, -ScaleForDpi(12, dpi));
    EXPECT_EQ(FromWide(logFont.lfFaceName), u"ＭＳ Ｐゴシック");
  }
}

// The tabs of both page controls grow with the DPI like their captions do: each caption keeps the
// tab's own margin, scaled, on both sides, and the tab is as wide as at 96 DPI times the scale.
TEST_F(SettingsDialogWindowTest, TabsScaleWithTheDpi) {
  auto tabWidths = [&](int id) {
    std::vector<int> widths;
    HWND tabs = dialog->Control(id);
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      RECT item{};
      SendMessageW(tabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
      widths.push_back(item.right - item.left);
    }
    return widths;
  };
  auto captionWidths = [&](int id) {
    std::vector<int> widths;
    HWND tabs = dialog->Control(id);
    HDC dc = GetDC(tabs);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tabs, WM_GETFONT, 0, 0)));
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      wchar_t text[64] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = 64;
      SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
      SIZE size{};
      GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
      widths.push_back(size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(tabs, dc);
    return widths;
  };
  for (int id : {kIdPageControl1, kIdPageControl2}) {
    dialog->ApplyDpi(96);
    const std::vector<int> at96 = tabWidths(id);
    ASSERT_FALSE(at96.empty());
    for (int dpi : {96, 144, 192}) {
      SCOPED_TRACE(testing::Message() << "page control " << id << " at " << dpi << " DPI");
      dialog->ApplyDpi(dpi);
      const std::vector<int> tabs = tabWidths(id), captions = captionWidths(id);
      ASSERT_EQ(tabs.size(), at96.size());
      for (size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(tabs[i] - captions[i], 2 * ScaleForDpi(6, dpi));
        // Font sizes round to whole pixels: a few pixels either way.
        EXPECT_NEAR(tabs[i], at96[i] * dpi / 96, 1 + 2 * dpi / 96);
      }
    }
  }
}

// Every control shows whole on every page: a sibling drawn later never paints over it (frames lie
// below what they hold, and everything clips its siblings), and every caption fits its control.
TEST_F(SettingsDialogWindowTest, EveryControlIsWholeOnEveryPageAtEveryDpi) {
  ShowWindow(dialog->Hwnd(), SW_SHOWNA);
  for (int dpi : {96, 144, 192}) {
    dialog->ApplyDpi(dpi);
    for (const PageView& view : kPages) {
      SCOPED_TRACE(testing::Message() << view.name << " at " << dpi << " DPI");
      ShowView(view);
      HWND page = ShowingPage();
      ASSERT_NE(page, nullptr);
      RECT pageArea;
      GetClientRect(page, &pageArea);
      const std::vector<HWND> siblings = VisibleSiblings(page);
      ASSERT_FALSE(siblings.empty());
      for (size_t below = 0; below < siblings.size(); ++below) {
        HWND control = siblings[below];
        const int id = GetDlgCtrlID(control);
        SCOPED_TRACE(id);
        EXPECT_TRUE(GetWindowLongPtrW(control, GWL_STYLE) & WS_CLIPSIBLINGS);
        const RECT box = RectInParent(control);
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= pageArea.right &&
                    box.bottom <= pageArea.bottom)
            << "inside the page";
        for (size_t above = 0; above < below; ++above) {
          RECT overlap;
          const RECT other = RectInParent(siblings[above]);
          // The designed effect boxes share one blank pixel row; anything more would cover a part.
          const int slack = ScaleForDpi(1, dpi);
          if (IntersectRect(&overlap, &box, &other) && overlap.right - overlap.left > slack &&
              overlap.bottom - overlap.top > slack)
            EXPECT_TRUE(IsFrame(control))
                << "control " << id << " lies under " << GetDlgCtrlID(siblings[above]);
        }
        wchar_t name[16] = {};
        GetClassNameW(control, name, 16);
        const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
        const bool isStatic = lstrcmpiW(name, L"Static") == 0 && type != SS_OWNERDRAW;
        const bool isCheck =
            lstrcmpiW(name, L"Button") == 0 && (type == BS_AUTORADIOBUTTON || type == BS_CHECKBOX);
        if (isStatic || isCheck) {
          const int mark = isCheck ? GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(dpi)) : 0;
          EXPECT_LE(TextWidth(control) + mark, box.right - box.left)
              << "caption " << StringToUtf8(WindowTextOf(control));
        }
      }
    }
  }
  // Radio items stay inside their frames.
  for (const ControlSpec& entry : SettingsDialogControls()) {
    if (entry.kind != ControlKind::RadioGroup) continue;
    const RECT frame = RectInParent(dialog->Control(entry.id));
    const int count = static_cast<int>(SplitItems(entry.caption).size()) - 1;
    for (int i = 1; i <= count; ++i) {
      const RECT item = RectInParent(dialog->Control(entry.id + i));
      EXPECT_LT(item.right, frame.right) << StringToUtf8(WindowTextOf(dialog->Control(entry.id + i)));
      EXPECT_GE(item.left, frame.left);
    }
  }
}

TEST_F(SettingsDialogWindowTest, ArrowKeysMoveTheSelectionOfARadioGroup) {
  ShowWindow(dialog->Hwnd(), SW_SHOW);
  SetForegroundWindow(dialog->Hwnd());
  dialog->ShowPage(OuterPage::ImgSet, InnerPage::Display);
  dialog->Model().RGPostion = 0;
  dialog->Refresh();
  HWND centre = dialog->Control(kIdRGPostion + 1);
  SetFocus(centre);
  ASSERT_EQ(GetFocus(), centre);
  MSG down{centre, WM_KEYDOWN, VK_DOWN, 0};
  EXPECT_TRUE(IsDialogMessageW(dialog->Hwnd(), &down));
  EXPECT_EQ(GetFocus(), dialog->Control(kIdRGPostion + 2));
  EXPECT_EQ(dialog->Model().RGPostion, 1) << "Down selects ランダム";
  EXPECT_EQ(SendMessageW(centre, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(dialog->Control(kIdRGPostion + 2), BM_GETCHECK, 0, 0), BST_CHECKED);
  MSG up{GetFocus(), WM_KEYDOWN, VK_UP, 0};
  EXPECT_TRUE(IsDialogMessageW(dialog->Hwnd(), &up));
  EXPECT_EQ(dialog->Model().RGPostion, 0);
  // The arrows stay inside the group: from the last item they wrap to the first.
  SetFocus(dialog->Control(kIdRGOrder + 2));
  MSG next{GetFocus(), WM_KEYDOWN, VK_DOWN, 0};
  EXPECT_TRUE(IsDialogMessageW(dialog->Hwnd(), &next));
  EXPECT_EQ(GetFocus(), dialog->Control(kIdRGOrder + 1));
  EXPECT_EQ(dialog->Model().RGOrder, 0);
}

TEST_F(SettingsDialogWindowTest, TabWalksThePageInItsVisualOrder) {
  ShowWindow(dialog->Hwnd(), SW_SHOWNA);
  dialog->ShowPage(OuterPage::ImgSet, InnerPage::Display);
  SettingsDialogModel& m = dialog->Model();
  m.RGPostion = 2;
  dialog->Refresh();
  std::vector<int> walked;
  HWND at = dialog->Control(kIdPageControl1);
  for (int i = 0; i < 40; ++i) {
    walked.push_back(GetDlgCtrlID(at));
    at = dialog->NextTabStop(at, false);
    if (!at || at == dialog->Control(kIdPageControl1)) break;
  }
  std::vector<int> expected{kIdPageControl1, kIdPageControl2, kIdEdTime1, kIdRGOrder + 1 + m.RGOrder,
                            kIdRBSort + 1 + m.RBSort};
  if (m.CBKoujyunEnabled) expected.push_back(kIdCBKoujyun);
  for (int id : std::initializer_list<int>{
           kIdRGPostion + 3, kIdSBSetFont, kIdCBDispFname, kIdCBDispSize, kIdCBFullPath, kIdCBNowTime,
           kIdCBTaken, kIdCBCamera, kIdCBPlace, kIdCBMouseCheck, kIdCBKeyCheck,
           kIdRGMonitorMode + 1 + m.RGMonitorMode, kIdCBPairs, kIdCBBlurFill, kIdOk, kIdCancel, kIdAbout})
    expected.push_back(id);
  EXPECT_EQ(walked, expected);
  // Backwards from the first page control: the bottom buttons, then the page's last control.
  EXPECT_EQ(dialog->NextTabStop(dialog->Control(kIdPageControl1), true), dialog->Control(kIdAbout));
  EXPECT_EQ(dialog->NextTabStop(dialog->Control(kIdOk), true), dialog->Control(kIdCBBlurFill));
  // The music page: its own controls only.
  dialog->ShowPage(OuterPage::SelBGM, InnerPage::Effects);
  EXPECT_EQ(dialog->NextTabStop(dialog->Control(kIdPageControl1), false), dialog->Control(kIdCBUseBGM));
}

// A picture larger than the screen gives a window that lies whole inside the work area of the
// dialog's monitor, caption and borders included; a small one keeps its exact size.
TEST_F(SettingsDialogWindowTest, PreviewOfAHugePictureStaysInsideTheWorkArea) {
  ComSession com;  // the decoders are WIC's
  ASSERT_TRUE(com.Initialized());
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(dialog->Hwnd(), MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT work = monitor.rcWork;
  const int wide = (work.right - work.left) * 3 + 7;
  const String huge = folder + u"\\huge.bmp";
  const std::vector<uint8_t> hugeBmp =
      test::BmpFile(wide, 60, 24, {}, std::vector<uint8_t>(((wide * 3 + 3) & ~3) * 60, 0x80));
  ASSERT_TRUE(WriteFileReplacing(huge, hugeBmp, nullptr));
  const String little = folder + u"\\small.bmp";
  ASSERT_TRUE(WriteFileReplacing(
      little, test::BmpFile(640, 480, 24, {}, std::vector<uint8_t>(640 * 3 * 480, 0x40)), nullptr));

  PreviewWindow preview(images);
  ASSERT_TRUE(preview.Create(dialog->Hwnd()));
  for (int halvings : {0, 1}) {
    SCOPED_TRACE(halvings);
    preview.ShowPreview(huge, halvings);
    RECT box;
    GetWindowRect(preview.Hwnd(), &box);
    EXPECT_GE(box.left, work.left);
    EXPECT_GE(box.top, work.top);
    EXPECT_LE(box.right, work.right);
    EXPECT_LE(box.bottom, work.bottom);
    RECT client;
    GetClientRect(preview.Hwnd(), &client);
    EXPECT_TRUE(preview.Stretched()) << "a reduced picture is stretched to the window";
    // Halved further, not cut: the client keeps the picture's proportions (to the halving).
    EXPECT_GT(client.right, (work.right - work.left) / 4);
    EXPECT_GE(client.right, client.bottom * (wide / 60) / 2);
  }
  preview.ShowPreview(little, 0);
  RECT client;
  GetClientRect(preview.Hwnd(), &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  EXPECT_FALSE(preview.Stretched());
  preview.ShowPreview(little, 1);
  GetClientRect(preview.Hwnd(), &client);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 240);
}

TEST_F(SettingsDialogWindowTest, ControlsOpenAsDesigned) {
  HWND outer = dialog->Control(kIdPageControl1);
  EXPECT_EQ(SendMessageW(outer, TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(outer, TCM_GETCURSEL, 0, 0), 1);                             // "画像の選択"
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
  SendMessageW(dialog->Hwnd(), WM_HSCROLL, SB_THUMBPOSITION,
               reinterpret_cast<LPARAM>(dialog->Control(kIdTBKoukaRitu)));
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
  const String scr = ExtractFilePath(ExtractFileDir(FromWide(self))) +
                     (GLIMM_BITS == 64 ? u"Glimm64S.scr" : u"Glimm32S.scr");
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

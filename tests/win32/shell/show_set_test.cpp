// The set of shows in preview mode, as "/p HWND" runs it: its one member, the little preview, is a
// child window filling the given window; the set's events other than the end do not reach it, and
// the end leaves nothing behind. In "/s" mode the main show's list build tells the main window
// when the lists are known.

#include <gtest/gtest.h>

#include <windows.h>

#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "settings/list_files.h"
#include "settings/saver_settings.h"
#include "shell/platform.h"
#include "shell/show_set_win32.h"
#include "support/temp_folder.h"
#include "preview_window.h"

namespace glimm {
namespace {

using test::MakeWindow;
using test::QuitWithin;

// The preview's child window inside `parent`, or null.
HWND PreviewChild(HWND parent) { return FindWindowExW(parent, nullptr, L"GlimmPreview", nullptr); }

class PreviewSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform();
    settings.WorkFolder = folder.Path();  // no list files: an empty show
    settings.MonitorMode = 2;             // the preview shows on one window whatever this says
  }
  ComSession com;
  test::TempFolder folder;
  SaverSettings settings;
};

TEST_F(PreviewSetTest, ThePreviewIsItsOneMemberAndItsEndLeavesNothingBehind) {
  HWND parent = MakeWindow(152, 112);
  ASSERT_TRUE(parent);
  ShowSet shows(RunMode::Preview, nullptr, parent, settings, TheImgContainer(), folder.Path());
  EXPECT_FALSE(PreviewChild(parent)) << "a member made before the set started";
  shows.Start();
  EXPECT_TRUE(shows.Plan().preview);
  EXPECT_FALSE(shows.Plan().mainShow);
  EXPECT_EQ(shows.Plan().further, FurtherRole::None);
  ASSERT_TRUE(shows.PreviewShown());
  HWND child = PreviewChild(parent);
  ASSERT_TRUE(child);
  RECT client{};
  GetClientRect(child, &client);
  EXPECT_EQ(client.right, 152);
  EXPECT_EQ(client.bottom, 112);
  // The main window's events have no member to reach; the preview goes on.
  shows.Tick();
  shows.Command(ShowCommand::Next, false);
  shows.DisplayChanged();
  shows.Wake();
  EXPECT_FALSE(QuitWithin(400)) << "the preview ended while its window was there";
  EXPECT_TRUE(IsWindow(child));
  shows.Exit();
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(shows.PreviewShown());
  EXPECT_TRUE(IsWindow(parent));
  // The given window is left as it was, and nothing of the preview answers any more.
  QuitWithin(300);
  EXPECT_FALSE(PreviewChild(parent));
  DestroyWindow(parent);
}

TEST_F(PreviewSetTest, ThePreviewEndsWithTheGivenWindow) {
  HWND parent = MakeWindow(152, 112);
  ASSERT_TRUE(parent);
  ShowSet shows(RunMode::Preview, nullptr, parent, settings, TheImgContainer(), folder.Path());
  shows.Start();
  ASSERT_TRUE(shows.PreviewShown());
  DestroyWindow(parent);
  EXPECT_TRUE(QuitWithin(2000));
  EXPECT_FALSE(shows.PreviewShown());
}

TEST_F(PreviewSetTest, NoWindowShowsNothing) {
  ShowSet shows(RunMode::Preview, nullptr, nullptr, settings, TheImgContainer(), folder.Path());
  shows.Start();
  EXPECT_FALSE(shows.PreviewShown());
}

// A grey picture of 2 x 2 pixels, as a 24-bit BMP file.
std::string TinyBmp() {
  std::string bytes(54 + 16, static_cast<char>(0x80));  // rows of 6 bytes padded to 8
  const auto put = [&bytes](size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<uint32_t>(bytes.size()), 4);
  put(6, 0, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, 2, 4);
  put(22, 2, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (size_t at = 30; at < 54; at += 4) put(at, at == 34 ? 16 : 0, 4);
  return bytes;
}

// Takes the main window's kListsKnownMessage within `ms`, handing the thread's other messages on.
bool ListsKnownWithin(HWND window, DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    MSG msg;
    if (PeekMessageW(&msg, window, kListsKnownMessage, kListsKnownMessage, PM_REMOVE)) return true;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == kListsKnownMessage && msg.hwnd == window) return true;
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return false;
}

// "/s": the list build's thread posts the word to the main window once, when the first lists are
// known, and the set takes the step it asks for; the check behind the show posts nothing more.
class MainSetTest : public PreviewSetTest {};

TEST_F(MainSetTest, TheMainWindowIsToldOnceWhenTheListsAreKnown) {
  folder.Put("a.bmp", TinyBmp());
  ASSERT_TRUE(WriteListFile(folder.Path("ImgSlst1.lst"), {folder.Path("a.bmp")}, nullptr));
  settings.MonitorMode = 0;
  settings.fUseBGM = false;
  settings.fDispFname = 0;
  HWND window = MakeWindow(320, 240);
  ASSERT_TRUE(window);
  {
    ShowSet shows(RunMode::Screensaver, window, nullptr, settings, TheImgContainer(), folder.Path());
    shows.Start();
    ASSERT_TRUE(shows.Plan().mainShow);
    EXPECT_TRUE(ListsKnownWithin(window, 3000)) << "no word of the lists";
    shows.ListsKnown();
    // The scan behind the show, the index written 150 ms later: no second word.
    EXPECT_FALSE(ListsKnownWithin(window, 600));
    shows.Exit();
  }
  DestroyWindow(window);
}

}  // namespace
}  // namespace glimm

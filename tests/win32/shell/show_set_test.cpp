// The set of shows in preview mode, as "/p HWND" runs it: its one member, the little preview, is a
// child window filling the given window; the set's events other than the end do not reach it, and
// the end leaves nothing behind.

#include <gtest/gtest.h>

#include <windows.h>

#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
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

}  // namespace
}  // namespace glimm

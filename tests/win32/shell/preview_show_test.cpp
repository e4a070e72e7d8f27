// The little preview on a window of this process standing in for the settings' monitor picture:
// it fills the window's client area as its child and ends, asking the message loop to end, when
// the window goes, whether the window takes the preview with it or the preview only finds it gone.

#include <gtest/gtest.h>

#include <windows.h>

#include "imgcont/com_session.h"
#include "imgcont/img_container.h"
#include "settings/saver_settings.h"
#include "shell/platform.h"
#include "shell/preview_show_win32.h"
#include "support/temp_folder.h"
#include "preview_window.h"

namespace glimm {
namespace {

using test::MakeWindow;
using test::QuitWithin;

class PreviewShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform();
    settings.WorkFolder = folder.Path();  // no list files: an empty show
  }
  ComSession com;
  test::TempFolder folder;
  SaverSettings settings;
};

TEST_F(PreviewShowTest, FillsTheWindowAndEndsWithIt) {
  HWND parent = MakeWindow(152, 112);
  ASSERT_TRUE(parent);
  PreviewShow preview(parent, settings, TheImgContainer(), folder.Path());
  ASSERT_TRUE(preview.Shown());
  EXPECT_EQ(GetParent(preview.Hwnd()), parent);
  RECT client{};
  GetClientRect(preview.Hwnd(), &client);
  EXPECT_EQ(client.right, 152);
  EXPECT_EQ(client.bottom, 112);
  EXPECT_FALSE(QuitWithin(600)) << "the preview ended while its window was there";
  DestroyWindow(parent);
  EXPECT_TRUE(QuitWithin(2000));
  EXPECT_FALSE(preview.Shown());
}

TEST_F(PreviewShowTest, EndsOnItsNextTickWhenTheWindowIsFoundGone) {
  HWND parent = MakeWindow(152, 112);
  HWND elsewhere = MakeWindow(200, 150);
  ASSERT_TRUE(parent && elsewhere);
  PreviewShow preview(parent, settings, TheImgContainer(), folder.Path());
  ASSERT_TRUE(preview.Shown());
  // Moved out, so that the given window's end does not take it along.
  SetParent(preview.Hwnd(), elsewhere);
  DestroyWindow(parent);
  EXPECT_TRUE(QuitWithin(2000));
  EXPECT_FALSE(preview.Shown());
  EXPECT_TRUE(IsWindow(elsewhere));
  DestroyWindow(elsewhere);
}

TEST_F(PreviewShowTest, NoWindowOrAnEmptyOneShowsNothing) {
  HWND empty = MakeWindow(0, 0);
  HWND gone = MakeWindow(152, 112);
  DestroyWindow(gone);
  for (HWND parent : {static_cast<HWND>(nullptr), gone, empty}) {
    PreviewShow preview(parent, settings, TheImgContainer(), folder.Path());
    EXPECT_FALSE(preview.Shown());
  }
  DestroyWindow(empty);
}

}  // namespace
}  // namespace glimm

/*
 * Opens the real folder browser with a hook that cancels it at once, then checks what the refused
 * call leaves in its output string.
 */
#include <gtest/gtest.h>

#include "imgcont/com_session.h"
#include "imgcont/pickers_win32.h"
#include "wic_fixtures.h"

namespace glimm {
namespace {

// Posted rather than sent, so the dialog handles the command in its own message loop after the
// hook has returned.
void CancelBrowser(HWND browser) { PostMessageW(browser, WM_COMMAND, IDCANCEL, 0); }

struct CancelCase {
  const char* name;
  bool existing;
  bool expectInitial;
};

TEST(SelectPictureFolderTest, CancelKeepsAnExistingInitialFolderOrGivesEmpty) {
  ComSession com;
  test::TempFolder temp;
  String existing = temp.Path("pictures");
  ASSERT_TRUE(CreateDirectoryW(reinterpret_cast<LPCWSTR>(existing.c_str()), nullptr));
  SetFolderBrowserShownHook(CancelBrowser);
  const std::pair<String, String> cases[] = {
      {existing, existing},
      {temp.Path("does-not-exist"), u""},
      {u"", u""},
  };
  for (const auto& [initial, expected] : cases) {
    SCOPED_TRACE(StringToUtf8(initial));
    // A non-empty start value shows that even a cancelled call overwrites the output.
    String folder = u"left over";
    EXPECT_FALSE(SelectPictureFolder(nullptr, u"フォルダを選択", initial, folder));
    EXPECT_EQ(folder, expected);
  }
  SetFolderBrowserShownHook(nullptr);
  RemoveDirectoryW(reinterpret_cast<LPCWSTR>(existing.c_str()));
}

}  // namespace
}  // namespace glimm

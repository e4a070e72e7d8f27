#pragma once

// Black, borderless, top-most windows without a pointer on every monitor but the show's, so the
// other monitors do not go on showing the desktop while the show runs. Their input goes to the
// show's window, whose exit rules decide as if it had happened there.
//
// Threads: the window's thread only.

#include <windows.h>

#include <memory>
#include <vector>

namespace glimm {

class SideWindow;

class CoverWindows {
 public:
  // Covers every monitor but the one that holds most of `show`.
  explicit CoverWindows(HWND show);
  ~CoverWindows();
  CoverWindows(const CoverWindows&) = delete;
  CoverWindows& operator=(const CoverWindows&) = delete;

  // Follows the monitors as they are now (after WM_DISPLAYCHANGE): covers for new monitors,
  // none left on a monitor that is gone.
  void FollowMonitors();

  size_t Count() const { return windows_.size(); }

 private:
  HWND show_;
  std::vector<std::unique_ptr<SideWindow>> windows_;
};

}  // namespace glimm

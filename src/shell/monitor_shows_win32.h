#pragma once

// The shows of the further monitors (MonitorMode 1 and 2): one borderless, top-most window
// without a pointer on every monitor but the main show's, covering it in its own physical pixels,
// each with a show of its own (its layout area, placement, effect, start tone and overlay) that
// shares the main show's worker. Their input goes to the main show's window, whose exit rules
// decide as if it had happened there; the keys reach them through the main form.
//
// Threads: the window's thread only (the windows belong to it, and so do their shows).

#include <memory>
#include <vector>

#include "shell/show_driver_win32.h"
#include "shell/monitor_plan.h"

namespace glimm {

class MonitorShowWindow;

class MonitorShows {
 public:
  // One show for every monitor but the one that holds most of `mainWindow`.
  MonitorShows(HWND mainWindow, ScreenShow& main, const SaverSettings& settings, ImgContainer& images,
               const String& settingsFolder, MonitorMode mode);
  ~MonitorShows();
  MonitorShows(const MonitorShows&) = delete;
  MonitorShows& operator=(const MonitorShows&) = delete;

  // After a change of the screens (WM_DISPLAYCHANGE, WM_DPICHANGED): every show whose monitor is
  // still there covers it again and is laid out anew, keeping its history and its picture; shows
  // of monitors that went are closed, and monitors that came get a show.
  void FollowMonitors();
  // A key's command, for every show that takes its own (mode 1; in mode 2 they follow the main
  // show).
  void Command(ShowCommand command, bool repeat);
  // Right after each tick and command of the main show: in mode 2 every show starts the main show's
  // new picture at once (the main show waits for them to have it), and prepares what it may show.
  void FollowMain();
  // After the PC woke from sleep: every show's timer starts again.
  void Resume();
  size_t Count() const { return windows_.size(); }

 private:
  void OpenWindow(int index, int count, const Rect& monitor);
  // Whether every started show holds the picture of `entry` ready (mode 2).
  bool FollowersHold(const QueueEntry& entry) const;
  // Runs `step` on every started show that can step.
  template <typename Step>
  void ForEachShow(Step step);

  HWND main_;
  ScreenShow& mainShow_;
  SaverSettings settings_;
  ImgContainer& images_;
  String settingsFolder_;
  MonitorMode mode_;
  std::vector<std::unique_ptr<MonitorShowWindow>> windows_;
};

}  // namespace glimm

#pragma once

// The shows of the further monitors: one borderless, top-most window without a pointer on every
// monitor but the main show's, covering it in its own physical pixels, each with a show of its own
// (its layout area, placement, effect, start tone and overlay) that shares the main show's worker.
// Their input goes to the main show's window, whose exit rules decide as if it had happened there;
// the keys reach them through the set of shows (show_set_win32.h), which decides, by their role,
// which of these entries they get.
//
// Threads: the window's thread only (the windows belong to it, and so do their shows).

#include <memory>
#include <vector>

#include "shell/monitor_plan.h"
#include "shell/show_driver_win32.h"

namespace glimm {

class MonitorShowWindow;

class MonitorShows {
 public:
  // One show for every monitor but the one that holds most of `mainWindow`, in `role` (OwnPictures
  // or Follower), each started on the first timer message after its window is up.
  MonitorShows(HWND mainWindow, ShowDriver& main, const SaverSettings& settings, ImgContainer& images,
               const String& settingsFolder, FurtherRole role);
  ~MonitorShows();
  MonitorShows(const MonitorShows&) = delete;
  MonitorShows& operator=(const MonitorShows&) = delete;

  // After a change of the screens (WM_DISPLAYCHANGE, WM_DPICHANGED): every show whose monitor is
  // still there covers it again and is laid out anew, keeping its history and its picture; shows
  // of monitors that went are closed, and monitors that came get a show.
  void FollowMonitors();
  // A key's command, for every show.
  void Command(ShowCommand command, bool repeat);
  // Right after a step of the main show, for followers: every show starts the main show's new
  // picture at once, when it has it, and prepares what it may show.
  void Follow();
  // After the PC woke from sleep: every show's timer starts again.
  void Resume();
  size_t Count() const { return windows_.size(); }
  // Whether every started show holds a picture ready: the main show's read-only view of them.
  const FollowersView& Readiness() const { return readiness_; }

 private:
  class Ready : public FollowersView {
   public:
    explicit Ready(const MonitorShows& shows) : shows_(shows) {}
    bool HoldReady(const QueueEntry& entry) const override;

   private:
    const MonitorShows& shows_;
  };

  void OpenWindow(int index, int count, const Rect& monitor);
  // Runs `step` on every started show that can step.
  template <typename Step>
  void ForEachShow(Step step);

  HWND main_;
  ShowDriver& mainShow_;
  SaverSettings settings_;
  ImgContainer& images_;
  String settingsFolder_;
  FurtherRole role_;
  Ready readiness_{*this};
  std::vector<std::unique_ptr<MonitorShowWindow>> windows_;
};

}  // namespace glimm

#pragma once

// The set of shows of one run, built once from the run mode and the MonitorMode (show_set_plan.h):
// in "/s" mode the main show on the main window, with black covers or a show on each further
// monitor; in "/p HWND" mode the little preview. It owns every show of the run and the main show's
// list build, and each event reaches them through one entry: the main window's tick, a key's
// command, a change of the screens, the wake from sleep, the end. The main window keeps itself,
// the exit rules, the keyboard and the settings; the further monitors' windows and the preview's
// tick on their own timers.
//
// Mode 2's following goes one way, set up when the set is built: the followers read the main show
// (LeaderView), the main show reads whether they hold its next picture (FollowersView), and after
// each step of the main show the set lets each follower follow.
//
// Threads: the window's thread only.

#include <windows.h>

#include <memory>

#include "settings/saver_settings.h"
#include "shell/show_set_plan.h"

namespace glimm {

class CoverWindows;
class ImgContainer;
class ListBuild;
class MonitorShows;
class PreviewShow;
class ShowDriver;

// Posted to the main window by the list build's thread when the first lists are known.
inline constexpr UINT kListsKnownMessage = WM_APP + 0x4C;

class ShowSet : private ShowSetMembers {
 public:
  // window: the main window ("/s"); previewParent: the window given after the preview switch.
  // settingsFolder: where the settings, the list files and the index lie.
  ShowSet(RunMode mode, HWND window, HWND previewParent, const SaverSettings& settings, ImgContainer& images,
          const String& settingsFolder);
  ~ShowSet() override;
  ShowSet(const ShowSet&) = delete;
  ShowSet& operator=(const ShowSet&) = delete;

  // Builds and starts the members: the main show first (its errors in its error box), then the
  // covers or the further monitors' shows, or the preview.
  void Start();
  // The main window's slideshow timer.
  void Tick();
  // The main show's list build published its first lists (kListsKnownMessage).
  void ListsKnown();
  // A key's command; `repeat`: the key is held down and repeats.
  void Command(ShowCommand command, bool repeat);
  // The monitors, a resolution, the DPI or a colour profile changed; the main window covers its
  // monitor anew already.
  void DisplayChanged();
  // The PC woke from sleep.
  void Wake();
  // Ends every show (the further ones before the main show, whose worker they share) and the list
  // build; once the event under way is over, when one is.
  void Exit();

  // False when the preview was asked for without a window to draw into.
  bool PreviewShown() const;
  const ShowSetPlan& Plan() const { return events_.Plan(); }

 private:
  bool Carry(SetAction action, const SetEvent& event) override;
  void OpenMain();
  void OpenFurtherShows();

  RunMode mode_;
  HWND window_;
  HWND previewParent_;
  SaverSettings settings_;
  ImgContainer& images_;
  String settingsFolder_;
  ShowSetEvents events_;
  // The lists, built on a thread of their own so that the window covers the screen at once; they
  // outlive the shows that read them.
  std::unique_ptr<ListBuild> lists_;
  std::unique_ptr<ShowDriver> main_;
  std::unique_ptr<CoverWindows> covers_;
  std::unique_ptr<MonitorShows> further_;
  std::unique_ptr<PreviewShow> preview_;
};

}  // namespace glimm

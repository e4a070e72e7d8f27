#include "shell/show_set_win32.h"

#include <utility>

#include "imgcont/img_container.h"
#include "shell/cover_windows_win32.h"
#include "shell/list_build.h"
#include "shell/monitor_shows_win32.h"
#include "shell/preview_show_win32.h"
#include "shell/show_driver_win32.h"
#include "shell/show_position.h"

namespace glimm {

ShowSet::ShowSet(RunMode mode, HWND window, HWND previewParent, const SaverSettings& settings,
                 ImgContainer& images, const String& settingsFolder)
    : mode_(mode),
      window_(window),
      previewParent_(previewParent),
      settings_(settings),
      images_(images),
      settingsFolder_(settingsFolder),
      events_(PlanShowSet(mode, MonitorModeOf(settings.MonitorMode)), *this) {
  if (events_.Plan().mainShow) OpenMain();
}

ShowSet::~ShowSet() { events_.Run(SetEvent{ShowEvent::Exit}); }

void ShowSet::Start() { events_.Run(SetEvent{ShowEvent::Start}); }
void ShowSet::Tick() { events_.Run(SetEvent{ShowEvent::Tick}); }
void ShowSet::ListsKnown() { events_.Run(SetEvent{ShowEvent::ListsKnown}); }
void ShowSet::Command(ShowCommand command, bool repeat) {
  events_.Run(SetEvent{ShowEvent::Command, command, repeat});
}
void ShowSet::DisplayChanged() { events_.Run(SetEvent{ShowEvent::DisplayChange}); }
void ShowSet::Wake() { events_.Run(SetEvent{ShowEvent::Wake}); }
void ShowSet::Exit() { events_.Run(SetEvent{ShowEvent::Exit}); }

bool ShowSet::PreviewShown() const { return preview_ && preview_->Shown(); }

// The list files lie in the settings folder when WorkFolder is empty. The lists are built on a
// thread of their own (from the library index at once where it is good); the show starts as soon
// as they are known: the build's thread posts kListsKnownMessage to the window (PostMessage may be
// called from any thread), and the window's thread runs the main show's step for it. The window
// going away is safe: the build is ended (EndLists) before the window is destroyed, and once its
// destructor has begun the build posts nothing (list_build.h); a message already posted goes with
// the window, or reaches a set that has ended, which takes no more events. Where the show stopped
// is kept beside the index.
void ShowSet::OpenMain() {
  const String indexFile = DefaultIndexFile(settings_, settingsFolder_);
  ListBuildRequest request{settings_, RealShowFiles(), settingsFolder_, indexFile};
  request.listsKnown = [window = window_] { PostMessageW(window, kListsKnownMessage, 0, 0); };
  lists_ = std::make_unique<ListBuild>(std::move(request));
  ListBuild* lists = lists_.get();
  main_ = std::make_unique<ShowDriver>(
      window_, settings_, images_, settingsFolder_, true, [lists] { return lists->Lists(); },
      ShowPositionFile(indexFile));
}

void ShowSet::OpenFurtherShows() {
  further_ = std::make_unique<MonitorShows>(window_, *main_, settings_, images_, settingsFolder_,
                                            events_.Plan().further);
  if (!events_.Plan().mainWaitsForFollowers) return;
  const FollowersView* followers = &further_->Readiness();
  main_->Show().SetStartGate([followers](const QueueEntry& entry) { return followers->HoldReady(entry); });
}

// The covers and the further shows are there from the start on; an event that comes while the main
// show starts (from a box's message loop) finds none of them yet.
bool ShowSet::Carry(SetAction action, const SetEvent& event) {
  switch (action) {
    case SetAction::StartMain:
      return main_->Start();
    case SetAction::OpenCovers:
      covers_ = std::make_unique<CoverWindows>(window_);
      return true;
    case SetAction::OpenFurtherShows:
      OpenFurtherShows();
      return true;
    case SetAction::OpenPreview:
      preview_ = std::make_unique<PreviewShow>(previewParent_, settings_, images_, settingsFolder_);
      return preview_->Shown();
    case SetAction::MainTick:
      return main_->Tick();
    case SetAction::MainListsKnown:
      return main_->ListsKnown();
    case SetAction::MainCommand:
      return main_->Command(event.command, event.repeat);
    case SetAction::FurtherCommand:
      if (further_) further_->Command(event.command, event.repeat);
      return true;
    case SetAction::FollowersFollow:
      if (further_) further_->Follow();
      return true;
    case SetAction::MainReshape:
      return main_->Reshape();
    case SetAction::CoversFollowMonitors:
      if (covers_) covers_->FollowMonitors();
      return true;
    case SetAction::FurtherFollowMonitors:
      if (further_) further_->FollowMonitors();
      return true;
    case SetAction::MainResume:
      return main_->Resume();
    case SetAction::FurtherResume:
      if (further_) further_->Resume();
      return true;
    case SetAction::EndPreview:
      preview_.reset();
      return true;
    case SetAction::EndCovers:
      covers_.reset();
      return true;
    case SetAction::EndFurtherShows:
      if (main_) main_->Show().SetStartGate(nullptr);
      further_.reset();
      return true;
    case SetAction::EndMain:
      main_.reset();  // its timer ends; releases the window's DC and closes the music
      return true;
    case SetAction::EndLists:
      lists_.reset();  // does not wait for a directory call that hangs (list_build.h)
      return true;
  }
  return false;
}

}  // namespace glimm

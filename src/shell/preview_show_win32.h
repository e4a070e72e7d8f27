#pragma once

// The little preview: the show inside the window that Windows' screen saver settings give with
// "/p HWND" (the monitor picture, about 152 x 112 pixels). A child window fills the given
// window's client area and shows the user's pictures at that size (PreviewSettings), driven by a
// ShowDriver like every other show; in "/p" mode it is the one member of the run's set of shows
// (show_set_win32.h), and it ticks on its own window's timer. Mouse and keys do not end it, it plays no
// music, holds no keyboard and writes no settings. It ends when the given window goes away: destroyed with it
// (WM_DESTROY), or found gone on a tick of its own timers; then the show, its worker and its list
// build end, and the message loop is asked to end.
//
// Threads: the window's thread only.

#include <memory>

#include "settings/saver_settings.h"
#include "shell/show_window_win32.h"

namespace glimm {

class ImgContainer;
class ListBuild;
class ShowDriver;

class PreviewShow : public BlackWindow {
 public:
  // Makes the child window and starts the show. Shown() is false, and nothing runs, when `parent`
  // is no window or has an empty client area.
  PreviewShow(HWND parent, const SaverSettings& userSettings, ImgContainer& images,
              const String& settingsFolder);
  ~PreviewShow() override;

  bool Shown() const { return hwnd_ != nullptr; }

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void StartShow(ImgContainer& images, const String& settingsFolder);
  // True when the given window is gone; the preview then ends.
  bool EndedWithParent();
  void EndShow();

  HWND parent_;
  SaverSettings settings_;
  std::unique_ptr<ListBuild> lists_;
  std::unique_ptr<ShowDriver> show_;
};

}  // namespace glimm

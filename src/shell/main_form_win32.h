#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "shell/show_window_win32.h"
#include "settings/saver_settings.h"
#include "shell/exit_rules.h"
#include "shell/list_build.h"
#include "shell/run_mode.h"
#include "shell/show_keys.h"

namespace glimm {

class CoverWindows;
class MonitorShows;
class ImgContainer;
class KeyboardGuard;
class PreviewShow;
class ShowDriver;

// The full-screen, black, top-most window without a pointer that the screensaver shows, and the
// mode handling of the program: the constructor reads the settings and acts on the run mode.
class TGlimmMainForm : public BlackWindow {
 public:
  // previewParent: the window given after the preview switch (null when none was given).
  TGlimmMainForm(HINSTANCE instance, RunMode mode, ImgContainer& images, HWND previewParent = nullptr);
  ~TGlimmMainForm() override;

  // True when the constructor asked the program to end (settings mode, and preview mode without a
  // window to draw into).
  bool TerminateRequested() const { return terminate_; }

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  void CreateFormWindow(HINSTANCE instance);
  void ShowSettingsDialog();
  void PrepareShow();
  void ShowForm();
  void FormShow();
  void TakeKeyboard();
  // After the PC woke from sleep (WM_POWERBROADCAST).
  void ResumeAfterSleep();
  void FollowScreenChange();
  void GuardedKey(UINT key, LPARAM flags);
  void FormMouseMove();
  void FormMouseDown();
  void FormKeyPress();
  // The keys that steer the show (arrows, Pause, media keys): true when the key is one of them.
  bool FormKeyDown(UINT key, bool autoRepeat);
  // `repeat`: the key is held down and repeats.
  void RunShowCommand(ShowCommand command, bool repeat = false);
  // Whether the show may take a step now (the form is shown, and no step is running or has thrown).
  bool ShowCanStep() const;
  bool FormCloseQuery();
  void Timer1Timer();
  void Close();

  ImgContainer& images_;
  RunMode mode_;
  SaverSettings settings_;
  SharedParams params_;
  String iniFile_;
  ExitRules exitRules_{false, false};
  bool terminate_ = false;
  bool waitingForShow_ = false;
  bool closing_ = false;
  // When the screens last changed; mouse moves within kScreenChangeQuietMs of it do not count.
  std::optional<DWORD> screenChangedAt_;
  static constexpr DWORD kScreenChangeQuietMs = 1000;
  // The lists, built on a thread of their own so that the window covers the screen at once; it
  // outlives the shows that read it.
  std::unique_ptr<ListBuild> listBuild_;
  std::unique_ptr<ShowDriver> show_;
  // Black windows on the other monitors, screensaver mode only.
  std::unique_ptr<CoverWindows> covers_;          // MonitorMode 0: the other monitors black
  std::unique_ptr<MonitorShows> monitorShows_;    // MonitorMode 1 and 2: a show on each
  std::unique_ptr<KeyboardGuard> keyboardGuard_;  // screensaver mode, while the form is shown
  std::unique_ptr<PreviewShow> preview_;          // preview mode: the show, the form stays hidden
};

// Asks the multimedia timer for the finest resolution it grants: 1 ms, else 2, 3 ... 1000 ms.
// The grant stays in force for the life of the process.
void RequestTimerResolution();

}  // namespace glimm

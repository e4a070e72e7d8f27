#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "shell/show_window_win32.h"
#include "settings/saver_settings.h"
#include "shell/exit_rules.h"
#include "shell/run_mode.h"
#include "shell/show_keys.h"

namespace glimm {

class ImgContainer;
class KeyboardGuard;
class ShowSet;

// The full-screen, black, top-most window without a pointer that the screensaver shows, and the
// mode handling of the program: the constructor reads the settings and acts on the run mode. The
// shows of the run are its set of shows (show_set_win32.h); the form keeps the window, the exit
// rules, the keyboard guard and the settings, and hands each event to the set.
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
  void StartShows(HWND previewParent);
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
  // Whether the set takes the main window's events now (it is there, and the form is shown).
  bool ShowsTakeEvents() const;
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
  // Every show of the run: screensaver mode (the main show, with covers or a show on each further
  // monitor) and preview mode (the little preview; the form stays hidden).
  std::unique_ptr<ShowSet> shows_;
  std::unique_ptr<KeyboardGuard> keyboardGuard_;  // screensaver mode, while the form is shown
};

// Asks the multimedia timer for the finest resolution it grants: 1 ms, else 2, 3 ... 1000 ms.
// The grant stays in force for the life of the process.
void RequestTimerResolution();

}  // namespace glimm

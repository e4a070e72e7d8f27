#include "shell/main_form_win32.h"

#include <imm.h>
#include <mmsystem.h>

#include <exception>

#include "core/thread_priority.h"
#include "core/wide_win32.h"
#include "imgcont/img_container.h"
#include "settings/settings_dialog_win32.h"
#include "settings/settings_store.h"
#include "shell/about_box_win32.h"
#include "shell/app_title.h"
#include "shell/keyboard_guard_win32.h"
#include "shell/monitors_win32.h"
#include "shell/show_set_win32.h"
#include "shell/slideshow_host_win32.h"

namespace glimm {

namespace {

constexpr wchar_t kFormClass[] = L"TGlimmMainForm";
constexpr wchar_t kFormCaption[] = L"Glimm64 for Windows";  // the same in both builds
constexpr UINT_PTR kTimer1 = kSlideTimerId;

}  // namespace

void RequestTimerResolution() {
  for (UINT period = 1; period <= 1000; ++period)
    if (timeBeginPeriod(period) != TIMERR_NOCANDO) return;
}

TGlimmMainForm::TGlimmMainForm(HINSTANCE instance, RunMode mode, ImgContainer& images, HWND previewParent)
    : images_(images), mode_(mode) {
  CreateFormWindow(instance);
  iniFile_ = GetIniFileName();
  LoadSaverSettings(iniFile_, settings_, params_, GetSystemMetrics(SM_CXSCREEN),
                    GetSystemMetrics(SM_CYSCREEN));
  images_.SetJpegOptions(params_.fProgressiveDisplay, params_.fSmoothing);
  exitRules_ = ExitRules(settings_.fMouseCheck != 0, settings_.fKeyCheck != 0);
  RequestTimerResolution();

  switch (mode_) {
    case RunMode::Settings:
      ShowSettingsDialog();
      terminate_ = true;
      break;
    case RunMode::Preview:
      // The show inside the window whose handle follows the switch; without one, nothing.
      StartShows(previewParent);
      terminate_ = !shows_->PreviewShown();
      break;
    case RunMode::Screensaver:
      waitingForShow_ = true;
      ImmAssociateContextEx(hwnd_, nullptr, 0);  // input method off for the form
      // The ticks come before the work handed to the worker and the effects' helper.
      SetThisThreadRole(ThreadRole::Window);
      // The covers come first, so that the form, made top-most when it shows, lies above them
      // where monitors overlap.
      StartShows(nullptr);
      ShowForm();
      break;
    case RunMode::Idle:
      ShowForm();
      break;
  }
}

TGlimmMainForm::~TGlimmMainForm() {
  // The shows go before the window (the base destroys it).
  keyboardGuard_.reset();
  shows_.reset();
}

void TGlimmMainForm::CreateFormWindow(HINSTANCE instance) {
  // CS_OWNDC: the slideshow keeps the window's DC for the whole show; no pointer over the form
  // in any mode. It covers the whole monitor that holds the pointer, so that the show is laid out
  // for the monitor its window covers.
  CreateBlack(kFormClass, WS_EX_APPWINDOW, MonitorAtPointer(), CS_DBLCLKS | CS_OWNDC,
              LoadIconW(instance, MAKEINTRESOURCEW(1)), FromWide(kFormCaption));
}

LRESULT TGlimmMainForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEMOVE:
      FormMouseMove();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      FormMouseDown();
      return 0;
    case WM_CHAR:
      FormKeyPress();
      return 0;
    case WM_KEYDOWN:
      if (FormKeyDown(static_cast<UINT>(wp), (lp & (1 << 30)) != 0)) return 0;
      break;
    case kGuardedKeyMessage:
      GuardedKey(static_cast<UINT>(wp), lp);
      return 0;
    case kListsKnownMessage:
      // From the list build's thread: the show starts now rather than on its next tick.
      if (ShowsTakeEvents()) shows_->ListsKnown();
      return 0;
    case WM_APPCOMMAND:
      if (const ShowCommand command = CommandForAppCommand(GET_APPCOMMAND_LPARAM(lp));
          command != ShowCommand::None) {
        RunShowCommand(command);
        return TRUE;
      }
      break;
    case WM_TIMER:
      if (wp == kTimer1) Timer1Timer();
      return 0;
    case WM_SHOWWINDOW:
      if (wp) FormShow();
      break;
    case WM_CLOSE:
      if (FormCloseQuery()) DestroyWindow(hwnd_);
      return 0;
    case WM_POWERBROADCAST:
      // Not input: the show goes on from where it was.
      if (wp == PBT_APMRESUMEAUTOMATIC || wp == PBT_APMRESUMESUSPEND) ResumeAfterSleep();
      return TRUE;
    case WM_DISPLAYCHANGE:
      FollowScreenChange();
      break;
    case WM_DPICHANGED:
      // The window covers its monitor in physical pixels whatever the DPI: not the suggested rectangle.
      FollowScreenChange();
      return 0;
    case WM_DESTROY:
      keyboardGuard_.reset();
      if (shows_) shows_->Exit();  // their timers end; the window's DC is released, the music closed
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return BlackWindow::HandleMessage(msg, wp, lp);
}

void TGlimmMainForm::ShowSettingsDialog() {
  // The dialog takes the (hidden) main form as owner; the program ends when it closes.
  glimm::ShowSettingsDialog(hwnd_, images_, [](HWND owner) { ShowAboutBox(owner); });
}

// The list files lie in the settings folder when WorkFolder is empty.
void TGlimmMainForm::StartShows(HWND previewParent) {
  shows_ =
      std::make_unique<ShowSet>(mode_, hwnd_, previewParent, settings_, images_, ExtractFileDir(iniFile_));
  shows_->Start();
}

void TGlimmMainForm::ShowForm() {
  ShowWindow(hwnd_, SW_SHOW);
  if (mode_ == RunMode::Screensaver) TakeKeyboard();
}

void TGlimmMainForm::FormShow() {
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetForegroundWindow(hwnd_);
  waitingForShow_ = false;
}

// Once the window is on the screen: the foreground and the focus are asked for, and the keyboard
// is held whether they are granted or not.
void TGlimmMainForm::TakeKeyboard() {
  SetForegroundWindow(hwnd_);
  SetActiveWindow(hwnd_);
  SetFocus(hwnd_);
  keyboardGuard_ = std::make_unique<KeyboardGuard>(hwnd_);
}

// A key the keyboard guard kept from the window it went to: as if it had come to this one. The
// foreground is asked for again, so that the system's own input follows.
void TGlimmMainForm::GuardedKey(UINT key, LPARAM flags) {
  if (GetForegroundWindow() != hwnd_) SetForegroundWindow(hwnd_);
  if (FormKeyDown(key, (flags & kGuardedKeyRepeat) != 0)) return;
  if (flags & kGuardedKeyCharacter) FormKeyPress();
}

bool TGlimmMainForm::ShowsTakeEvents() const { return !waitingForShow_ && shows_; }

void TGlimmMainForm::ResumeAfterSleep() {
  if (ShowsTakeEvents()) shows_->Wake();
}

void TGlimmMainForm::FormMouseMove() {
  // A pointer moved by the system because its monitor went, or a move reported as the windows
  // change under it, is not the user's.
  if (screenChangedAt_ && GetTickCount() - *screenChangedAt_ < kScreenChangeQuietMs) return;
  if (exitRules_.OnMouseMove()) Close();
}

// The monitors, a resolution, the DPI or a colour profile changed: the window covers its monitor
// again (the one that now holds the pointer when its own went away), the show is laid out anew
// for it, and the further monitors follow.
void TGlimmMainForm::FollowScreenChange() {
  if (mode_ != RunMode::Screensaver && mode_ != RunMode::Idle) return;
  screenChangedAt_ = GetTickCount();
  const Rect r = MonitorOfWindowOrPointer(hwnd_);
  RECT now{};
  GetWindowRect(hwnd_, &now);
  // Another monitor came or went: this window and its picture stay as they are.
  if (!(ToRect(now) == r)) {
    SetWindowPos(hwnd_, HWND_TOPMOST, r.left, r.top, r.Width(), r.Height(), SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  if (shows_) shows_->DisplayChanged();
}

void TGlimmMainForm::FormMouseDown() {
  if (exitRules_.OnMouseButton()) Close();
}

void TGlimmMainForm::FormKeyPress() {
  if (exitRules_.OnCharacterKey()) Close();
}

bool TGlimmMainForm::FormKeyDown(UINT key, bool autoRepeat) {
  const ShowCommand command = CommandForKey(key, autoRepeat);
  if (command == ShowCommand::None) return false;
  // Handled here, so that a media key does not come back as WM_APPCOMMAND as well.
  RunShowCommand(command, autoRepeat);
  return true;
}

// A command may start a picture at once: it runs like a timer tick, never inside one.
void TGlimmMainForm::RunShowCommand(ShowCommand command, bool repeat) {
  if (ShowsTakeEvents()) shows_->Command(command, repeat);
}

void TGlimmMainForm::Close() {
  if (closing_ || !hwnd_) return;
  closing_ = true;
  PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

bool TGlimmMainForm::FormCloseQuery() {
  String error;
  if (!SaveSharedParams(iniFile_, settings_, params_, &error)) {
    // The platform's file error; the INI file is left as it was and the close goes on.
    ShowCursor(TRUE);
    MessageBoxW(hwnd_, WidePtr(error), WidePtr(kAppTitle), MB_OK | MB_ICONERROR);
  }
  return true;
}

void TGlimmMainForm::Timer1Timer() {
  if (ShowsTakeEvents()) shows_->Tick();
}

}  // namespace glimm

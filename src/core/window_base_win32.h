#pragma once

// The base of the program's own windows (a trampoline window procedure and a modal loop) and
// small window helpers shared by the main form and the dialogs.

#include <windows.h>

#include "core/text.h"

namespace glimm {

String WindowTextOf(HWND window);

// The window DPI, 96 when the platform cannot tell.
int DpiOfWindow(HWND window);

// Sizes the window so that its client area is exactly width x height, without moving it. The
// frame is computed for the window's DPI and then corrected by what the client area really got
// (the frame may follow another DPI than the layout while a window changes monitors).
void SetClientSize(HWND window, int width, int height, int dpi);

// Which rectangle of a monitor a window is centred in: the whole screen or the part that the
// task bar leaves free.
enum class MonitorArea { Whole, Work };
// Centres the window, without resizing it, on the monitor that holds `reference` (the window
// itself when null; the primary monitor when neither is on one).
void CentreOnMonitor(HWND window, HWND reference, MonitorArea area);

// Base of the program's own windows. The static procedure finds the object at WM_NCCREATE
// (passed as the creation parameter) and forwards every message to HandleMessage.
class WindowBase {
 public:
  WindowBase() = default;
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;
  virtual ~WindowBase();

  HWND Hwnd() const { return hwnd_; }

 protected:
  // Registers the class once per process. Without `pointer` the class has no cursor: the window
  // shows none.
  static void RegisterWindowClass(const wchar_t* className, HBRUSH background, HICON icon,
                                  UINT classStyle = 0, bool pointer = true);
  bool CreateWindowOf(const wchar_t* className, DWORD exStyle, DWORD style, const String& caption, HWND owner,
                      int x, int y, int width, int height);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Runs a modal loop until EndModal: the owner is disabled meanwhile and Tab, Enter and Esc
  // work as in any dialog. Returns the EndModal code (IDCANCEL when the loop ends otherwise).
  int RunModal(HWND owner);
  void EndModal(int result);
  // A keyboard message the dialog handles itself before the dialog manager (false: not handled).
  virtual bool PreTranslate(MSG& message) { return false; }

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool modalDone_ = false;
  int modalResult_ = IDCANCEL;
};

}  // namespace glimm

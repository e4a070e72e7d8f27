#include "shell/show_window_win32.h"

namespace glimm {

bool BlackWindow::CreateBlack(const wchar_t* className, DWORD exStyle, const Rect& area, UINT classStyle,
                              HICON icon, const String& caption) {
  RegisterWindowClass(className, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), icon, classStyle, false);
  return CreateWindowOf(className, exStyle, WS_POPUP, caption, nullptr, area.left, area.top, area.Width(),
                        area.Height());
}

LRESULT BlackWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETCURSOR:
      SetCursor(nullptr);
      return TRUE;
    case WM_ERASEBKGND:
      // The paint blanks the whole window; erasing first would only flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      RECT client;
      GetClientRect(hwnd_, &client);
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_SYSCOMMAND:
      // No other screensaver may start while the show runs.
      if ((wp & 0xFFF0) == SC_SCREENSAVE) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

SideWindow::SideWindow(HWND main, const wchar_t* className, const Rect& monitor)
    : main_(main), monitor_(monitor) {
  if (CreateBlack(className, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, monitor))
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

void SideWindow::MoveTo(const Rect& monitor) {
  if (monitor == monitor_) return;
  monitor_ = monitor;
  SetWindowPos(hwnd_, HWND_TOPMOST, monitor.left, monitor.top, monitor.Width(), monitor.Height(),
               SWP_NOACTIVATE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT SideWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_CHAR:
      if (main_) SendMessageW(main_, msg, wp, lp);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return BlackWindow::HandleMessage(msg, wp, lp);
  }
}

}  // namespace glimm

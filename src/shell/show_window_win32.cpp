#include "shell/show_window_win32.h"

namespace glimm {

bool HandleBlackWindow(HWND hwnd, UINT msg, LRESULT* result) {
  switch (msg) {
    case WM_SETCURSOR:
      SetCursor(nullptr);
      *result = TRUE;
      return true;
    case WM_ERASEBKGND:
      // The paint blanks the whole window; erasing first would only flicker.
      *result = 1;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      EndPaint(hwnd, &ps);
      *result = 0;
      return true;
    }
    default:
      return false;
  }
}

bool ForwardInputToMain(HWND main, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_CHAR:
      if (main) SendMessageW(main, msg, wp, lp);
      *result = 0;
      return true;
    case WM_MOUSEACTIVATE:
      *result = MA_NOACTIVATE;
      return true;
    case WM_SYSCOMMAND:
      // No other screensaver may start while the show runs.
      if ((wp & 0xFFF0) != SC_SCREENSAVE) return false;
      *result = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace glimm

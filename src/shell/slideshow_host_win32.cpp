#include "shell/slideshow_host_win32.h"

#include "imgcont/display_colour_win32.h"
#include "core/wide_win32.h"
#include "shell/info_text.h"

#include <algorithm>
#include <ctime>

namespace glimm {

WindowSlideshowHost::WindowSlideshowHost(HWND window, ShowSurface surface)
    : window_(window), surface_(surface), dc_(window), canvas_(std::make_unique<GdiCanvas>(dc_.Get())) {}

Rect WindowSlideshowHost::LayoutArea() {
  if (surface_ == ShowSurface::Preview) {
    RECT client{};
    GetClientRect(window_, &client);
    return Rect{0, 0, client.right, client.bottom};
  }
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &info))
    return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The pointer over this monitor's task bar lies outside its work area: the whole monitor is used.
  POINT cursor{};
  const bool overTaskBar =
      GetCursorPos(&cursor) && PtInRect(&info.rcMonitor, cursor) && !PtInRect(&info.rcWork, cursor);
  const RECT& r = overTaskBar ? info.rcMonitor : info.rcWork;
  return Rect{r.left, r.top, r.right, r.bottom};
}

int WindowSlideshowHost::ScreenBits() {
  DcHandle screen(nullptr);
  return screen ? GetDeviceCaps(screen.Get(), BITSPIXEL) : 32;
}

void WindowSlideshowHost::ShowPointer(bool show) {
  if (surface_ == ShowSurface::Preview) return;
  ShowCursor(show ? TRUE : FALSE);
}

void WindowSlideshowHost::ShowWarning(const String& text, const String& caption) {
  if (surface_ == ShowSurface::Preview) return;
  MessageBoxW(GetFocus(), WidePtr(text), WidePtr(caption), MB_OK | MB_ICONWARNING);
}

void WindowSlideshowHost::ShowError(const String& text, const String& caption) {
  if (surface_ == ShowSurface::Preview) return;
  // As the image container's own box on this thread.
  MessageBoxW(GetFocus(), WidePtr(text), WidePtr(caption), MB_OK);
}

void WindowSlideshowHost::StartTimer(int32_t periodMs) {
  const UINT period =
      static_cast<UINT>(std::clamp<int64_t>(periodMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
  SetTimer(window_, kSlideTimerId, period, nullptr);
}

LocalTime WindowSlideshowHost::Now() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

int64_t WindowSlideshowHost::SecondsSinceEpoch() { return static_cast<int64_t>(std::time(nullptr)); }

void WindowSlideshowHost::Beep() { MessageBeep(MB_OK); }

}  // namespace glimm

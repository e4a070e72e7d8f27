/*
 * Asks Windows for monitor rectangles; the window and pointer lookups share one helper, which
 * falls back to the primary screen.
 */
#include "shell/monitors_win32.h"

namespace glimm {

namespace {

BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
  reinterpret_cast<std::vector<Rect>*>(data)->push_back(ToRect(*rect));
  // FALSE would end the enumeration after this monitor.
  return TRUE;
}

Rect RectOfMonitor(HMONITOR monitor) {
  MONITORINFO info{};
  // GetMonitorInfoW fails unless the size is set first.
  info.cbSize = sizeof(info);
  if (monitor && GetMonitorInfoW(monitor, &info)) return ToRect(info.rcMonitor);
  // The primary monitor's top-left corner is the origin, so its size alone gives its rectangle.
  return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

Rect ToRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

std::vector<Rect> MonitorRects() {
  std::vector<Rect> rects;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&rects));
  return rects;
}

Rect MonitorOfWindow(HWND window) {
  return RectOfMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

Rect MonitorOfWindowOrPointer(HWND window) {
  // Null here, not the nearest monitor, is what lets the pointer decide.
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
  return monitor ? RectOfMonitor(monitor) : MonitorAtPointer();
}

Rect MonitorAtPointer() {
  // Stays at the origin, on the primary monitor, if GetCursorPos fails.
  POINT pointer{0, 0};
  GetCursorPos(&pointer);
  return RectOfMonitor(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY));
}

}  // namespace glimm

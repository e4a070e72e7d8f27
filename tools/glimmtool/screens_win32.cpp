// glimmtool screens: the monitors as Windows reports them, and the visible top-level windows
// (class, rectangle, whether top-most, owning process), for the end-to-end checks of the
// screensaver's windows.

#include <windows.h>

#include <string>

#include "command_registry.h"

namespace glimm::tool {

namespace {

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
         std::to_string(r.bottom);
}

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info))
    Print("monitor " + RectText(info.rcMonitor) + ((info.dwFlags & MONITORINFOF_PRIMARY) ? " primary" : "") +
          "\n");
  return TRUE;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
  if (!IsWindowVisible(window)) return TRUE;
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  std::string className;
  for (const wchar_t* c = name; *c; ++c) className += *c < 128 ? static_cast<char>(*c) : '?';
  RECT r{};
  GetWindowRect(window, &r);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  const bool topmost = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  Print("window " + className + " " + RectText(r) + (topmost ? " topmost" : " normal") + " pid " +
        std::to_string(pid) + "\n");
  return TRUE;
}

int RunScreens(const Args&) {
  EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
  EnumWindows(PrintWindow, 0);  // top of the z-order first
  return 0;
}

const Registration reg{"screens", "", RunScreens};

}  // namespace

}  // namespace glimm::tool

#include "imgcont/display_colour_win32.h"

#include "core/file_system.h"
#include "core/wide_win32.h"

namespace glimm {

namespace {

// A display profile is a few kilobytes; a larger file is not one.
constexpr size_t kMaxProfileBytes = 16u << 20;

// The path of the ICM profile of the display device, empty when it has none.
String ProfilePathOf(const wchar_t* device) {
  HDC dc = CreateICW(device, nullptr, nullptr, nullptr);
  if (!dc) return String();
  wchar_t path[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  const BOOL found = GetICMProfileW(dc, &length, path);
  DeleteDC(dc);
  return found ? FromWide(path) : String();
}

}  // namespace

std::shared_ptr<const DisplayColour> DisplayColourOfMonitor(HMONITOR monitor) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (!monitor || !GetMonitorInfoW(monitor, &info)) return SrgbDisplay();
  const String path = ProfilePathOf(info.szDevice);
  if (path.empty()) return SrgbDisplay();
  auto bytes = ReadFileBytes(path, nullptr, kMaxProfileBytes);
  if (!bytes) return SrgbDisplay();
  return DisplayWithProfile(std::move(*bytes), ExtractFileName(path));
}

std::shared_ptr<const DisplayColour> DisplayColourOfWindow(HWND window) {
  return DisplayColourOfMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
}

}  // namespace glimm

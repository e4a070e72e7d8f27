#include "shell/cover_windows_win32.h"

#include "core/geometry.h"
#include "shell/cover_plan.h"
#include "shell/show_window_win32.h"

namespace glimm {

namespace {

constexpr wchar_t kCoverClass[] = L"TGlimmCoverForm";

Rect ToRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
  reinterpret_cast<std::vector<Rect>*>(data)->push_back(ToRect(*rect));
  return TRUE;
}

std::vector<Rect> MonitorRects() {
  std::vector<Rect> rects;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&rects));
  return rects;
}

Rect MonitorOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return {};
  return ToRect(info.rcMonitor);
}

Rect WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return ToRect(r);
}

void RegisterCoverClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(instance, kCoverClass, &wc)) return;
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = nullptr;  // no pointer over the covers
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kCoverClass;
  RegisterClassExW(&wc);
}

}  // namespace

CoverWindows::CoverWindows(HWND show) : show_(show) {
  RegisterCoverClass(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(show_, GWLP_HINSTANCE)), WindowProc);
  FollowMonitors();
}

CoverWindows::~CoverWindows() {
  for (HWND w : windows_) DestroyWindow(w);
}

void CoverWindows::FollowMonitors() {
  std::vector<Rect> existing;
  for (HWND w : windows_) existing.push_back(WindowRect(w));
  const CoverPlan plan = PlanCovers(MonitorRects(), MonitorOf(show_), existing);
  std::vector<HWND> kept;
  for (size_t i : plan.keep) kept.push_back(windows_[i]);
  for (size_t i : plan.remove) DestroyWindow(windows_[i]);
  windows_ = std::move(kept);
  for (const Rect& r : plan.add)
    if (HWND w = CreateCover(RECT{r.left, r.top, r.right, r.bottom})) windows_.push_back(w);
}

HWND CoverWindows::CreateCover(const RECT& monitor) {
  // Not owned by the show's window (an owned window always lies above its owner, and monitors
  // may overlap): a tool window, so it gets no task bar button. It takes no activation, so keys
  // keep going to the show's window.
  HWND w = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kCoverClass, L"", WS_POPUP,
                           monitor.left, monitor.top, monitor.right - monitor.left,
                           monitor.bottom - monitor.top, nullptr, nullptr,
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(show_, GWLP_HINSTANCE)), nullptr);
  if (!w) return nullptr;
  SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(show_));
  ShowWindow(w, SW_SHOWNOACTIVATE);
  return w;
}

LRESULT CALLBACK CoverWindows::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  HWND show = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  LRESULT result = 0;
  if (ForwardInputToMain(show, msg, wp, lp, &result)) return result;
  if (msg == WM_SETCURSOR && HandleBlackWindow(hwnd, msg, &result)) return result;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace glimm

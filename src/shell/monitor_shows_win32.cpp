#include "shell/monitor_shows_win32.h"

#include <algorithm>
#include <exception>

#include "core/wide_win32.h"
#include "shell/app_title.h"
#include "shell/show_window_win32.h"

namespace glimm {

namespace {

constexpr wchar_t kMonitorShowClass[] = L"TGlimmMonitorForm";
constexpr UINT_PTR kStartTimerId = 2;  // starts a further monitor's show once its window is up

Rect ToRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
  reinterpret_cast<std::vector<Rect>*>(data)->push_back(ToRect(*rect));
  return TRUE;
}

// The monitors as the system lists them, the main window's left out (the one that holds most of
// it), each once.
std::vector<Rect> FurtherMonitors(HWND main) {
  std::vector<Rect> all;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&all));
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  Rect mainRect;
  if (GetMonitorInfoW(MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &info))
    mainRect = ToRect(info.rcMonitor);
  std::vector<Rect> further;
  for (const Rect& r : all) {
    bool seen = r == mainRect;
    for (const Rect& f : further) seen = seen || f == r;
    if (!seen) further.push_back(r);
  }
  return further;
}

void RegisterMonitorShowClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(instance, kMonitorShowClass, &wc)) return;
  wc.cbSize = sizeof(wc);
  wc.style = CS_OWNDC;  // each show keeps its window's DC
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = nullptr;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kMonitorShowClass;
  RegisterClassExW(&wc);
}

}  // namespace

struct MonitorShows::Window {
  HWND hwnd = nullptr;
  HWND main = nullptr;
  Rect monitor;  // the monitor it covers
  std::unique_ptr<ScreenShow> show;
  bool started = false;
  bool inStep = false;
  bool failed = false;  // its step threw: it takes no further step
};

MonitorShows::MonitorShows(HWND mainWindow, ScreenShow& main, const SaverSettings& settings,
                           ImgContainer& images, const String& settingsFolder, MonitorMode mode)
    : main_(mainWindow),
      mainShow_(main),
      settings_(settings),
      images_(images),
      settingsFolder_(settingsFolder),
      mode_(mode) {
  RegisterMonitorShowClass(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(main_, GWLP_HINSTANCE)), WindowProc);
  Open();
  if (mode_ == MonitorMode::SamePicture)
    mainShow_.Show().SetStartGate([this](const QueueEntry& entry) { return FollowersHold(entry); });
}

MonitorShows::~MonitorShows() {
  if (mode_ == MonitorMode::SamePicture) mainShow_.Show().SetStartGate(nullptr);
  Close();
}

bool MonitorShows::FollowersHold(const QueueEntry& entry) const {
  for (const auto& window : windows_)
    if (window->started && !window->failed && !window->show->Show().HoldsReady(entry)) return false;
  return true;
}

template <typename Step>
void MonitorShows::RunStep(Window& window, Step step) {
  window.inStep = true;
  try {
    step();
  } catch (const std::exception& e) {
    // As on the main window: reported, and this show takes no further step.
    window.failed = true;
    ShowCursor(TRUE);
    const String text = Utf8ToString(e.what());
    MessageBoxW(window.hwnd, WidePtr(text), WidePtr(kAppTitle), MB_OK | MB_ICONERROR);
    return;
  }
  window.inStep = false;
}

void MonitorShows::Resume() {
  for (auto& window : windows_) {
    if (!window->started || window->inStep) continue;
    RunStep(*window, [&] { window->show->Show().Resume(); });
  }
}

void MonitorShows::FollowMain() {
  if (mode_ != MonitorMode::SamePicture) return;
  for (auto& window : windows_) {
    if (!window->started || window->inStep) continue;
    RunStep(*window, [&] { window->show->Show().FollowLeaderNow(); });
  }
}

// A show whose monitor is unchanged goes on untouched; the others move onto their monitors as
// they are now and are laid out anew, keeping their history and picture; a monitor that went takes
// its show with it; a monitor that came gets a show of its own (PlanMonitorFollow).
void MonitorShows::FollowMonitors() {
  const std::vector<Rect> monitors = FurtherMonitors(main_);
  std::vector<Rect> shown;
  for (const auto& window : windows_) shown.push_back(window->monitor);
  const MonitorFollowPlan plan = PlanMonitorFollow(shown, monitors);
  std::vector<std::unique_ptr<Window>> kept;
  for (size_t i = 0; i < windows_.size(); ++i) {
    Window& window = *windows_[i];
    const int m = plan.monitorOfShow[i];
    if (m < 0) {
      CloseWindow(window);
      continue;
    }
    const Rect& r = monitors[static_cast<size_t>(m)];
    if (!(r == window.monitor)) {
      window.monitor = r;
      SetWindowPos(window.hwnd, HWND_TOPMOST, r.left, r.top, r.Width(), r.Height(), SWP_NOACTIVATE);
      InvalidateRect(window.hwnd, nullptr, TRUE);
    }
    // Laid out anew where its size or its monitor's colour profile changed; untouched otherwise.
    if (window.started && !window.inStep) RunStep(window, [&] { window.show->Reshape(); });
    kept.push_back(std::move(windows_[i]));
  }
  windows_ = std::move(kept);
  const int count = static_cast<int>(monitors.size()) + 1;
  for (int m : plan.newShows) OpenWindow(m + 1, count, monitors[static_cast<size_t>(m)]);
}

void MonitorShows::Open() {
  const std::vector<Rect> monitors = FurtherMonitors(main_);
  const int count = static_cast<int>(monitors.size()) + 1;
  for (size_t i = 0; i < monitors.size(); ++i) OpenWindow(static_cast<int>(i) + 1, count, monitors[i]);
}

void MonitorShows::OpenWindow(int index, int count, const Rect& r) {
  const int32_t ticksPerImage = mainShow_.Show().Timing().TicksPerImage;
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(main_, GWLP_HINSTANCE));
  auto window = std::make_unique<Window>();
  window->main = main_;
  window->monitor = r;
  // Not owned by the main window (an owned window always lies above its owner, and monitors may
  // overlap): a tool window, so it gets no task bar button. It takes no activation, so the keys
  // keep going to the main window.
  window->hwnd =
      CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMonitorShowClass, L"", WS_POPUP,
                      r.left, r.top, r.Width(), r.Height(), nullptr, nullptr, instance, nullptr);
  if (!window->hwnd) return;
  // Its first picture comes with the main show's and stays its share of an interval longer.
  window->show =
      std::make_unique<ScreenShow>(window->hwnd, settings_, images_, settingsFolder_, mainShow_, index, count,
                                   mode_, DelayOf(index, count, ticksPerImage, mode_));
  SetWindowLongPtrW(window->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
  ShowWindow(window->hwnd, SW_SHOWNOACTIVATE);
  SetTimer(window->hwnd, kStartTimerId, USER_TIMER_MINIMUM, nullptr);
  windows_.push_back(std::move(window));
}

void MonitorShows::Close() {
  for (auto& window : windows_) CloseWindow(*window);
  windows_.clear();
}

void MonitorShows::CloseWindow(Window& window) {
  SetWindowLongPtrW(window.hwnd, GWLP_USERDATA, 0);
  KillTimer(window.hwnd, kSlideTimerId);
  KillTimer(window.hwnd, kStartTimerId);
  window.show.reset();  // releases the window's DC before the window goes
  DestroyWindow(window.hwnd);
}

void MonitorShows::Command(ShowCommand command, bool repeat) {
  if (mode_ != MonitorMode::OwnPictures) return;
  for (auto& window : windows_) {
    if (!window->started || window->inStep) continue;
    RunStep(*window, [&] { window->show->Show().Command(command, repeat); });
  }
}

LRESULT CALLBACK MonitorShows::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_TIMER:
      if (!window || window->inStep) return 0;
      if (wp == kStartTimerId) {
        KillTimer(hwnd, kStartTimerId);
        window->inStep = true;
        window->show->PrepareShow();  // starts the show's own timer
        window->started = true;
        window->inStep = false;
        return 0;
      }
      if (wp != kSlideTimerId || !window->started || !window->show->StepReady()) return 0;
      RunStep(*window, [&] { window->show->SlideStep(); });
      return 0;
    default:
      break;
  }
  LRESULT result = 0;
  if (ForwardInputToMain(window ? window->main : nullptr, msg, wp, lp, &result)) return result;
  if (HandleBlackWindow(hwnd, msg, &result)) return result;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace glimm

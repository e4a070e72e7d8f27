#include "shell/monitor_shows_win32.h"

#include <utility>

#include "shell/monitors_win32.h"
#include "shell/show_window_win32.h"

namespace glimm {

namespace {

constexpr wchar_t kMonitorShowClass[] = L"TGlimmMonitorForm";
constexpr UINT_PTR kStartTimerId = 2;  // starts a further monitor's show once its window is up

}  // namespace

// A further monitor's window and its show, which starts on the first timer message after the window
// is up and then steps on its own timer.
class MonitorShowWindow : public SideWindow {
 public:
  MonitorShowWindow(HWND main, const Rect& monitor) : SideWindow(main, kMonitorShowClass, monitor) {
    if (hwnd_) SetTimer(hwnd_, kStartTimerId, USER_TIMER_MINIMUM, nullptr);
  }
  ~MonitorShowWindow() override {
    KillTimer(hwnd_, kStartTimerId);
    driver_.reset();  // releases the window's DC before the window goes
  }
  void Drive(std::unique_ptr<ShowDriver> driver) { driver_ = std::move(driver); }
  // Its show, once started and while it can step.
  ShowDriver* Started() { return started_ && driver_ && driver_->CanStep() ? driver_.get() : nullptr; }
  const ShowDriver* Following() const {
    return started_ && driver_ && !driver_->Failed() ? driver_.get() : nullptr;
  }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg != WM_TIMER) return SideWindow::HandleMessage(msg, wp, lp);
    if (!driver_) return 0;
    if (wp == kStartTimerId) {
      KillTimer(hwnd_, kStartTimerId);
      started_ = driver_->Start();  // starts the show's own timer
    } else if (wp == kSlideTimerId && started_) {
      driver_->Tick();
    }
    return 0;
  }

 private:
  std::unique_ptr<ShowDriver> driver_;
  bool started_ = false;
};

MonitorShows::MonitorShows(HWND mainWindow, ShowDriver& main, const SaverSettings& settings,
                           ImgContainer& images, const String& settingsFolder, FurtherRole role)
    : main_(mainWindow),
      mainShow_(main),
      settings_(settings),
      images_(images),
      settingsFolder_(settingsFolder),
      role_(role) {
  const std::vector<Rect> monitors = FurtherMonitors(MonitorRects(), MonitorOfWindow(main_));
  const int count = static_cast<int>(monitors.size()) + 1;
  for (size_t i = 0; i < monitors.size(); ++i) OpenWindow(static_cast<int>(i) + 1, count, monitors[i]);
}

MonitorShows::~MonitorShows() { windows_.clear(); }

bool MonitorShows::Ready::HoldReady(const QueueEntry& entry) const {
  for (const auto& window : shows_.windows_)
    if (const ShowDriver* show = window->Following(); show && !show->Show().HoldsReady(entry)) return false;
  return true;
}

template <typename Step>
void MonitorShows::ForEachShow(Step step) {
  for (auto& window : windows_)
    if (ShowDriver* show = window->Started()) show->Run([&] { step(show->Show()); });
}

void MonitorShows::Resume() {
  ForEachShow([](Slideshow& show) { show.Resume(); });
}

void MonitorShows::Follow() {
  ForEachShow([](Slideshow& show) { show.FollowLeaderNow(); });
}

void MonitorShows::Command(ShowCommand command, bool repeat) {
  ForEachShow([&](Slideshow& show) { show.Command(command, repeat); });
}

// A show whose monitor is unchanged goes on untouched; the others move onto their monitors as
// they are now and are laid out anew, keeping their history and picture; a monitor that went takes
// its show with it; a monitor that came gets a show of its own (PlanMonitorFollow).
void MonitorShows::FollowMonitors() {
  const std::vector<Rect> monitors = FurtherMonitors(MonitorRects(), MonitorOfWindow(main_));
  std::vector<Rect> shown;
  for (const auto& window : windows_) shown.push_back(window->Monitor());
  const MonitorFollowPlan plan = PlanMonitorFollow(shown, monitors);
  std::vector<std::unique_ptr<MonitorShowWindow>> kept;
  for (size_t i = 0; i < windows_.size(); ++i) {
    const int m = plan.monitorOfShow[i];
    if (m < 0) continue;  // its monitor went: the window and its show close
    MonitorShowWindow& window = *windows_[i];
    window.MoveTo(monitors[static_cast<size_t>(m)]);
    // Laid out anew where its size or its monitor's colour profile changed; untouched otherwise.
    if (ShowDriver* show = window.Started()) show->Reshape();
    kept.push_back(std::move(windows_[i]));
  }
  windows_ = std::move(kept);
  const int count = static_cast<int>(monitors.size()) + 1;
  for (int m : plan.newShows) OpenWindow(m + 1, count, monitors[static_cast<size_t>(m)]);
}

void MonitorShows::OpenWindow(int index, int count, const Rect& monitor) {
  auto window = std::make_unique<MonitorShowWindow>(main_, monitor);
  if (!window->Hwnd()) return;
  // Its first picture comes with the main show's and stays its share of an interval longer.
  const int32_t ticksPerImage = mainShow_.Show().Timing().TicksPerImage;
  window->Drive(std::make_unique<ShowDriver>(window->Hwnd(), settings_, images_, settingsFolder_, mainShow_,
                                             index, count, role_,
                                             DelayOf(index, count, ticksPerImage, role_)));
  windows_.push_back(std::move(window));
}

}  // namespace glimm

// glimmtool bench show FOLDER [--size WxH | --monitors WxH,WxH...] [--pictures N]
//                             [--prepare worker|inline] [--next-key on] [--start-image N]
//                             [--effects LIST]
// --monitors puts a window of each size side by side (the display must hold them), the first with
// the main show, the others with shows of further monitors that share its worker.
// The real show on a top-most window over the pictures listed in FOLDER\ImgSlst1.lst (every
// effect, fit placement, random start tone, the overlay in a corner, the default tick), with
// the window's thread measured from outside the show: the longest time it spent on one message,
// and the delay of a posted input message, sent every 37 ms by another thread, until the window
// handled it. --prepare inline decodes inside the tick as the show did before it had a worker thread.
// --next-key on presses Right (a posted WM_KEYDOWN) on each picture's last tick, when the next
// picture has had its time to be prepared, and times the key until that picture's first step is
// drawn. --start-image 1 to 4 gives a fixed start tone, made with the picture ahead of its turn
// (the default 5, random, is drawn at the picture's start and made then). --effects 1,7 enables
// only those effects. --slow-ms N lists every tick of the main show longer than N ms (12.5).
// tools/bench_show.sh makes the photographs and the list.

#include "core/deferred_wake.h"
#include "core/thread_priority.h"
#include "shell/slideshow_host_win32.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "bench_registry.h"
#include "bench_show_window_win32.h"
#include "core/effect_count.h"
#include "core/thread_probe.h"
#include "imgcont/com_session.h"
#include "render_surface.h"
#include "shell/main_form_win32.h"
#include "shell/monitor_plan.h"
#include "shell/show_keys.h"
#include "shell/show_window_win32.h"

namespace glimm::tool {

namespace {

using Clock = std::chrono::steady_clock;
constexpr UINT kProbe = WM_APP + 7;  // the stand-in for a key press: handled at once, like one

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  double longestBusy = 0;
  std::string longestBusyWhat;
  double worstInputDelay = 0;
  std::vector<double> inputDelays;
  std::vector<double> tickTimes;
  std::vector<double> tickIntervals;
  std::map<int, int> effects;          // effect -> pictures
  std::vector<std::string> slowTicks;  // ticks over a tenth of the period
  int pictures = 0;
  int waitingTicks = 0;
  int waitingAfterFirst = 0;         // of them, after the show's first picture had started
  std::vector<double> keyToPicture;  // Right key -> the next picture's step 0 drawn
  int keysWaiting = 0;               // keys whose picture (or its start tone) was not ready
};

// A window of the bench: its show, its figures, and the times of the inputs posted to it.
class MeasuredShowWindow : public BenchShowWindow {
 public:
  MeasuredShowWindow(int left, int width, int height, Figures& figures,
                     std::vector<Clock::time_point>& posted)
      : BenchShowWindow(left, width, height), figures_(figures), posted_(posted) {}
  bool nextKey = false;
  double slowMs = 12.5;  // ticks longer than this are listed

 protected:
  void OnTimer() override {
    if (!Driver().CanStep() || !Show().StepReady()) return;
    const auto start = Clock::now();
    if (lastTick_ != Clock::time_point{}) figures_.tickIntervals.push_back(Ms(start - lastTick_));
    lastTick_ = start;
    Slideshow& show = Show();
    const ThreadProbe* probe = InstalledThreadProbe();
    const bool workerBusy = probe && probe->workerBusy > 0, helperBusy = probe && probe->helperBusy > 0;
    Driver().Tick();
    const double ms = Ms(Clock::now() - start);
    figures_.tickTimes.push_back(ms);
    if (ms > slowMs) {
      char what[160];
      std::snprintf(what, sizeof what, "%.2f ms: picture %d effect %d, next tick %d%s%s%s", ms,
                    figures_.pictures, show.EffectType(), show.TickIndex(),
                    show.Waiting() ? " (waiting)" : "", workerBusy ? ", worker preparing" : "",
                    helperBusy ? ", helper busy" : "");
      figures_.slowTicks.push_back(what);
    }
    if (show.Waiting()) {
      ++figures_.waitingTicks;
      if (figures_.pictures > 0) ++figures_.waitingAfterFirst;
    }
    AfterStep();
    if (nextKey && !keyPending_ && !show.Waiting() && show.TickIndex() == show.Timing().TicksPerImage - 1) {
      keyPending_ = true;
      keyPosted_ = Clock::now();
      PostMessageW(hwnd_, WM_KEYDOWN, vk::Right, 1);
    }
  }

  void OnKey(WPARAM key, LPARAM flags) override {
    if (!Driver().CanStep()) return;
    BenchShowWindow::OnKey(key, flags);
    if (keyPending_ && Show().Waiting()) ++figures_.keysWaiting;
    AfterStep();
  }

  bool OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT* result) override {
    if (msg != kProbe) return false;
    const double delay = Ms(Clock::now() - posted_[static_cast<size_t>(wp)]);
    figures_.inputDelays.push_back(delay);
    figures_.worstInputDelay = std::max(figures_.worstInputDelay, delay);
    *result = 0;
    return true;
  }

 private:
  // After a step (a tick's or a key's): counts a picture that started, and times the key that
  // asked for it.
  void AfterStep() {
    Slideshow& show = Show();
    if (show.Waiting() || show.TickIndex() != 1 || show.CurrentPosition() < 0) return;
    ++figures_.pictures;
    ++figures_.effects[show.EffectType()];
    if (keyPending_) {
      GdiFlush();
      figures_.keyToPicture.push_back(Ms(Clock::now() - keyPosted_));
      keyPending_ = false;
    }
  }

  Figures& figures_;
  std::vector<Clock::time_point>& posted_;
  Clock::time_point lastTick_{};
  bool keyPending_ = false;
  Clock::time_point keyPosted_{};
};

// "3840x2160,1920x1080": the sizes of monitors side by side, the first the main one's.
std::vector<std::pair<int, int>> MonitorSizes(const std::string& text) {
  std::vector<std::pair<int, int>> sizes;
  for (size_t at = 0; at < text.size();) {
    const size_t comma = text.find(',', at);
    const std::string one = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    int w = 0, h = 0;
    if (!ParseSize(one, &w, &h)) return {};
    sizes.emplace_back(w, h);
    at = comma == std::string::npos ? text.size() : comma + 1;
  }
  return sizes;
}

int RunBenchShow(const Args& args) {
  const Args positional = Positional(args);
  int width = 0, height = 0;
  const std::vector<std::pair<int, int>> monitors = MonitorSizes(Option(args, "--monitors", ""));
  if (!monitors.empty()) std::tie(width, height) = monitors.front();
  if (positional.empty() ||
      (monitors.empty() && !ParseSize(Option(args, "--size", "3840x2160"), &width, &height))) {
    Print(
        "usage: glimmtool bench show FOLDER [--size WxH | --monitors WxH,WxH...] [--pictures N] "
        "[--prepare worker|inline] [--next-key on] [--start-image N] [--effects 1,7] [--jpeg own|wic] "
        "[--slow-ms N] [--pairs on] [--blur-fill on]\n");
    return 2;
  }
  const int pictures = std::max(1, std::atoi(Option(args, "--pictures", "21").c_str()));
  const bool inlinePreparation = Option(args, "--prepare", "worker") == "inline";
  ComSession com;
  RequestTimerResolution();
  // Installed before the show's threads start: counts their wake-ups and times the hand-overs.
  static ThreadProbe probe;
  SetThreadProbe(&probe);
  Figures figures;
  std::vector<Clock::time_point> posted(1 << 16);
  MeasuredShowWindow main(0, width, height, figures, posted);
  HWND window = main.Hwnd();
  if (!window) {
    std::fprintf(stderr, "bench show: no window\n");
    return 1;
  }
  const String folder = Utf8ToString(positional[0]);
  ImgContainer& images = TheImgContainer();
  // --jpeg wic: JPEG files through WIC's full decode, the way before, for a side-by-side measure.
  images.SetJpegThroughWic(Option(args, "--jpeg", "own") == "wic");
  SaverSettings settings = BenchShowSettings(folder, std::atoi(Option(args, "--start-image", "5").c_str()),
                                             Option(args, "--effects", ""), 5);
  settings.fPairs = Option(args, "--pairs", "off") == "on" ? 1 : 0;
  settings.fBlurFill = Option(args, "--blur-fill", "off") == "on" ? 1 : 0;
  main.Drive(std::make_unique<ShowDriver>(window, settings, images, folder, !inlinePreparation));
  main.nextKey = Option(args, "--next-key", "off") == "on";
  main.slowMs = std::atof(Option(args, "--slow-ms", "12.5").c_str());
  const auto starting = Clock::now();
  SetThisThreadRole(ThreadRole::Window);  // as the screensaver's window
  main.Show().PrepareShow();
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);  // the first paint, with the window's first use of its pixels
  const double startMs = Ms(Clock::now() - starting);

  // Further monitors: windows side by side to the right, each with the show of a further monitor
  // (its own pictures, sharing the worker), driven by the same loop; their figures are apart.
  struct Further {
    Figures figures;
    std::unique_ptr<MeasuredShowWindow> window;
  };
  std::vector<std::unique_ptr<Further>> further;
  for (size_t i = 1, left = static_cast<size_t>(width); i < monitors.size();
       left += static_cast<size_t>(monitors[i].first), ++i) {
    auto f = std::make_unique<Further>();
    f->window = std::make_unique<MeasuredShowWindow>(static_cast<int>(left), monitors[i].first,
                                                     monitors[i].second, f->figures, posted);
    if (!f->window->Hwnd()) continue;
    const int index = static_cast<int>(i), count = static_cast<int>(monitors.size());
    f->window->Drive(std::make_unique<ShowDriver>(
        f->window->Hwnd(), settings, images, folder, main.Driver(), index, count, FurtherRole::OwnPictures,
        DelayOf(index, count, main.Show().Timing().TicksPerImage, FurtherRole::OwnPictures)));
    f->window->Show().PrepareShow();
    ShowWindow(f->window->Hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(f->window->Hwnd());
    further.push_back(std::move(f));
  }

  // Input from another thread, as the user's would come.
  std::atomic<bool> stop{false};
  std::thread input([&] {
    for (size_t i = 0; !stop && i < posted.size(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(37));
      posted[i] = Clock::now();
      PostMessageW(window, kProbe, static_cast<WPARAM>(i), 0);
    }
  });

  const auto begin = Clock::now();
  const uint64_t wakeUpsBefore = probe.wakeUps, handOversBefore = probe.handOvers,
                 tickWaitsBefore = probe.tickWaits;
  MSG msg;
  while (figures.pictures < pictures && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    const auto start = Clock::now();
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    WakeDeferred();
    const double busy = Ms(Clock::now() - start);
    if (busy > figures.longestBusy) {
      figures.longestBusy = busy;
      char what[64];
      std::snprintf(what, sizeof what, "message 0x%04X after %.1f s", msg.message, Ms(start - begin) / 1000);
      figures.longestBusyWhat = what;
    }
  }
  const double showSeconds = Ms(Clock::now() - begin) / 1000;
  const uint64_t wakeUps = probe.wakeUps - wakeUpsBefore, handOvers = probe.handOvers - handOversBefore,
                 tickWaits = probe.tickWaits - tickWaitsBefore;
  std::vector<double> handOverMs;
  std::vector<std::pair<double, const char*>> slowest;
  for (size_t i = 0; i < std::min(probe.timed.load(), probe.handOverMicroseconds.size()); ++i) {
    handOverMs.push_back(probe.handOverMicroseconds[i] / 1000.0);
    slowest.emplace_back(handOverMs.back(), probe.handOverWhat[i]);
  }
  std::sort(slowest.begin(), slowest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  slowest.resize(std::min<size_t>(slowest.size(), 5));
  stop = true;
  input.join();
  std::vector<std::string> furtherLines;
  for (const auto& f : further) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "further monitor: %d pictures, %d ticks (%d waiting, %d after its first picture), tick ms: "
                  "median %.2f worst %.2f\n",
                  f->figures.pictures, static_cast<int>(f->figures.tickTimes.size()), f->figures.waitingTicks,
                  f->figures.waitingAfterFirst, Percentile(f->figures.tickTimes, 0.5),
                  Percentile(f->figures.tickTimes, 1.0));
    furtherLines.push_back(text);
  }
  further.clear();
  const auto leaving = Clock::now();
  main.StopShow();  // never waits for a decode
  const double leaveMs = Ms(Clock::now() - leaving);
  SetThreadProbe(nullptr);

  char line[256];
  std::snprintf(line, sizeof line,
                "show at %dx%d, %s preparation, %d pictures in %.1f s, %d ticks (%d waiting, %d after the "
                "first picture)\n",
                width, height, inlinePreparation ? "inline" : "worker", figures.pictures,
                Ms(Clock::now() - begin) / 1000, static_cast<int>(figures.tickTimes.size()),
                figures.waitingTicks, figures.waitingAfterFirst);
  Print(line);
  std::string effects = "effects shown:";
  for (const auto& [effect, count] : figures.effects)
    effects += " " + std::to_string(effect) + "x" + std::to_string(count);
  Print(effects + "\n");
  std::snprintf(line, sizeof line, "start to the first paint ms: %.1f\n", startMs);
  Print(line);
  for (const std::string& text : furtherLines) Print(text);
  for (const std::string& slow : figures.slowTicks) Print("slow tick " + slow + "\n");
  std::snprintf(line, sizeof line, "tick ms: median %.2f p99 %.2f worst %.2f; interval median %.1f\n",
                Percentile(figures.tickTimes, 0.5), Percentile(figures.tickTimes, 0.99),
                Percentile(figures.tickTimes, 1.0), Percentile(figures.tickIntervals, 0.5));
  Print(line);
  std::snprintf(line, sizeof line,
                "input delay ms: median %.2f p99 %.2f (%zu inputs); longest busy: %s; leaving ms: %.2f\n",
                Percentile(figures.inputDelays, 0.5), Percentile(figures.inputDelays, 0.99),
                figures.inputDelays.size(), figures.longestBusyWhat.c_str(), leaveMs);
  Print(line);
  if (main.nextKey) {
    std::snprintf(
        line, sizeof line,
        "next key ms: median %.1f worst %.1f (%zu keys, %d waited for the picture or its start tone)\n",
        Percentile(figures.keyToPicture, 0.5), Percentile(figures.keyToPicture, 1.0),
        figures.keyToPicture.size(), figures.keysWaiting);
    Print(line);
  }
  std::snprintf(
      line, sizeof line,
      "threads: %llu hand-overs (%.1f per s), %llu wake-ups of the worker and the helper (%llu after "
      "waiting out a tick); hand-over ms: median %.3f worst %.3f\n",
      static_cast<unsigned long long>(handOvers), static_cast<double>(handOvers) / showSeconds,
      static_cast<unsigned long long>(wakeUps), static_cast<unsigned long long>(tickWaits),
      Percentile(handOverMs, 0.5), Percentile(handOverMs, 1.0));
  Print(line);
  std::string slow = "slowest hand-overs ms:";
  for (const auto& [ms, what] : slowest) {
    std::snprintf(line, sizeof line, " %.3f (%s)", ms, what ? what : "?");
    slow += line;
  }
  Print(slow + "\n");
  std::snprintf(line, sizeof line, "longest wait for the effects' helper ms: %.2f\n",
                probe.longestJobWaitMicroseconds.load() / 1000.0);
  Print(line);
  std::snprintf(
      line, sizeof line,
      "longest busy ms: %.2f worst input delay ms: %.2f tick ms: %.2f hand-over p99 ms: %.3f wake-ups per "
      "s: %.1f\n",
      figures.longestBusy, figures.worstInputDelay, Percentile(figures.tickIntervals, 0.5),
      Percentile(handOverMs, 0.99), static_cast<double>(wakeUps) / showSeconds);
  Print(line);
  return 0;
}

const BenchRegistration reg{
    "show",
    "FOLDER [--size WxH | --monitors WxH,WxH...] [--pictures N] [--prepare worker|inline] [--next-key on] "
    "[--start-image N] [--effects LIST] [--jpeg own|wic] [--slow-ms N]",
    RunBenchShow};

}  // namespace

}  // namespace glimm::tool

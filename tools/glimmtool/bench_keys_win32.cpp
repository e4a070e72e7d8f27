// glimmtool bench keys FOLDER [--size WxH] [--presses N]
// The real show on a top-most window over the pictures listed in FOLDER\ImgSlst1.lst (in turn,
// fitted, every effect, 20 s a picture): presses Right in the middle of a reveal, Right while the
// picture stands, and Left, N times each (10 by default), as posted key messages, and times each
// key until the new picture's first frame has reached the screen. Between the rounds it goes
// forward again with keys it does not time. tools/bench_show.sh makes the photographs and the list
// (BENCH=keys).

#include "core/deferred_wake.h"
#include "core/thread_priority.h"
#include "shell/slideshow_host_win32.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_registry.h"
#include "bench_show_window_win32.h"
#include "imgcont/com_session.h"
#include "render_surface.h"
#include "shell/main_form_win32.h"
#include "shell/show_keys.h"
#include "shell/show_window_win32.h"

namespace glimm::tool {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What the bench does next, in this order, round after round.
enum class Move { RightMidReveal, RightStanding, Left, BackRight, OnRight };
constexpr int kMoves = 5;
constexpr int kTimedMoves = 3;
const char* const kMoveNames[kTimedMoves] = {"right mid-reveal", "right standing", "left"};

// The bench's window: its show, and where the bench stands in its rounds of keys.
class KeysBench : public BenchShowWindow {
 public:
  KeysBench(int width, int height, int presses) : BenchShowWindow(0, width, height), presses_(presses) {}
  bool Done() const { return done_; }
  const std::vector<double>& Times(int move) const { return times_[move]; }

 protected:
  void OnTimer() override {
    if (Driver().Tick()) AfterStep();
  }
  void OnKey(WPARAM key, LPARAM flags) override {
    if (!Driver().CanStep()) return;
    BenchShowWindow::OnKey(key, flags);
    AfterStep();
  }

 private:
  // Whether the picture on the screen is at the tick where the move's key goes.
  bool TimeFor(const Slideshow& show) const {
    const int tick = show.TickIndex();
    switch (static_cast<Move>(move_)) {
      case Move::RightMidReveal:
        return show.EffectType() != 0 && tick == 40;
      case Move::RightStanding:
        return tick == show.Timing().EffectFrames + 5;
      case Move::Left:
        return tick == 40;
      case Move::BackRight:
        return ticksWaited_ >= 2;
      case Move::OnRight:
        return ticksWaited_ >= 24;  // the next new picture is prepared meanwhile
    }
    return false;
  }

  // After a step (a tick's or a key's): times the key once its picture's first frame is drawn.
  void AfterStep() {
    Slideshow& show = Show();
    if (keyPending_) {
      if (show.Waiting() || show.TickIndex() != 1 || show.CurrentPosition() == fromPosition_) return;
      GdiFlush();
      if (move_ < kTimedMoves) times_[move_].push_back(Ms(Clock::now() - keyPosted_));
      keyPending_ = false;
      ticksWaited_ = 0;
      move_ = (move_ + 1) % kMoves;
      if (move_ == 0 && ++round_ >= presses_) done_ = true;
      return;
    }
    ++ticksWaited_;
    if (show.Waiting() || !TimeFor(show)) return;
    keyPending_ = true;
    fromPosition_ = show.CurrentPosition();
    keyPosted_ = Clock::now();
    const bool left = static_cast<Move>(move_) == Move::Left;
    PostMessageW(hwnd_, WM_KEYDOWN, left ? vk::Left : vk::Right, 1);
  }

  int presses_ = 10;
  int move_ = 0;
  int round_ = 0;
  bool keyPending_ = false;
  Clock::time_point keyPosted_{};
  int32_t fromPosition_ = -1;
  int ticksWaited_ = 0;
  std::vector<double> times_[kTimedMoves];
  bool done_ = false;
};

int RunBenchKeys(const Args& args) {
  const Args positional = Positional(args);
  int width = 0, height = 0;
  if (positional.empty() || !ParseSize(Option(args, "--size", "1920x1080"), &width, &height)) {
    Print("usage: glimmtool bench keys FOLDER [--size WxH] [--presses N]\n");
    return 2;
  }
  ComSession com;
  RequestTimerResolution();
  KeysBench bench(width, height, std::max(1, std::atoi(Option(args, "--presses", "10").c_str())));
  HWND window = bench.Hwnd();
  if (!window) {
    std::fprintf(stderr, "bench keys: no window\n");
    return 1;
  }
  const String folder = Utf8ToString(positional[0]);
  bench.Drive(std::make_unique<ShowDriver>(window, BenchShowSettings(folder, 5, "", 20), TheImgContainer(),
                                           folder, true));
  SetThisThreadRole(ThreadRole::Window);  // as the screensaver's window
  bench.Show().PrepareShow();
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  MSG msg;
  while (!bench.Done() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    WakeDeferred();
  }
  bench.StopShow();

  char line[256];
  for (int i = 0; i < kTimedMoves; ++i) {
    std::string all;
    for (double ms : bench.Times(i)) {
      std::snprintf(line, sizeof line, " %.0f", ms);
      all += line;
    }
    std::snprintf(line, sizeof line, "%s ms: median %.1f worst %.1f (%zu keys):", kMoveNames[i],
                  Percentile(bench.Times(i), 0.5), Percentile(bench.Times(i), 1.0), bench.Times(i).size());
    Print(line + all + "\n");
  }
  std::vector<double> right = bench.Times(0);
  right.insert(right.end(), bench.Times(1).begin(), bench.Times(1).end());
  std::snprintf(line, sizeof line, "right ms: %.1f left ms: %.1f\n", Percentile(right, 1.0),
                Percentile(bench.Times(2), 1.0));
  Print(line);
  return 0;
}

const BenchRegistration reg{"keys", "FOLDER [--size WxH] [--presses N]", RunBenchKeys};

}  // namespace

}  // namespace glimm::tool
